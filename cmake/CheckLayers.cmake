# The layering rules, checked over the source tree (run as a test):
#   1. no include cycle between engine folders (each folder, engine/render/shader
#      too, is one node; a folder including itself is fine);
#   2. platform/ never includes engine/;
#   3. a GPU backend is named only by its own files: the classes and headers of
#      a backend (platform/gpu/Gl*, platform/gpu/Null*) appear nowhere else, but
#      for the one adapter table that lists the backends.
#
#   cmake -DROOT=<source tree> [-DSELFTEST=<scratch folder>] -P CheckLayers.cmake
# SELFTEST first plants each kind of fault in a scratch tree and fails unless
# every one is reported, so a check that sees nothing cannot pass unnoticed.

cmake_minimum_required(VERSION 3.25)

set(kBackends Gl Null)
set(kBackendWords "Device|Adapter|Texture|Surface|Program|Buffer|VertexBuffer|IndexBuffer|Object|Garbage|Name")
set(kAdapterTable "platform/gpu/AdapterTable.cpp")

function(rqx_node_var out node)
  string(REGEX REPLACE "[^A-Za-z0-9]" "_" v "${node}")
  set(${out} "RQX_EDGES_${v}" PARENT_SCOPE)
endfunction()

# Appends one line per broken rule under root to the variable named by out.
function(rqx_check_tree root out)
  set(problems "")
  file(GLOB_RECURSE files RELATIVE "${root}" "${root}/engine/*.h" "${root}/engine/*.cpp" "${root}/platform/*.h"
       "${root}/platform/*.cpp" "${root}/game/*.h" "${root}/game/*.cpp" "${root}/tools/*.h" "${root}/tools/*.cpp"
       "${root}/bench/*.h" "${root}/bench/*.cpp" "${root}/tests/*.h" "${root}/tests/*.cpp")
  set(nodes "")
  foreach(f ${files})
    file(READ "${root}/${f}" text)
    get_filename_component(dir "${f}" DIRECTORY)
    get_filename_component(name "${f}" NAME)
    string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")

    # 1. The engine folders' include graph.
    if(f MATCHES "^engine/")
      list(APPEND nodes "${dir}")
      rqx_node_var(var "${dir}")
      foreach(inc ${includes})
        if(inc MATCHES "\"(engine/.+)/[^/]+\"")
          set(target "${CMAKE_MATCH_1}")
          if(NOT target STREQUAL dir)
            list(APPEND ${var} "${target}")
            string(REGEX REPLACE "[^A-Za-z0-9]" "_" ev "RQX_EDGEFILE_${dir}__${target}")
            if(NOT DEFINED ${ev})
              set(${ev} "${f}")
            endif()
          endif()
        endif()
      endforeach()
    endif()

    # 2. The platform layer stands alone.
    if(f MATCHES "^platform/")
      foreach(inc ${includes})
        if(inc MATCHES "\"engine/")
          list(APPEND problems "${f} includes the engine: ${inc}")
        endif()
      endforeach()
    endif()

    # 3. Backends named only by themselves.
    foreach(b ${kBackends})
      if(f MATCHES "^platform/gpu/${b}[A-Z]" OR f STREQUAL kAdapterTable)
        continue()
      endif()
      string(REGEX REPLACE "#include[^\n]*" "" code "${text}")
      if(code MATCHES "(^|[^A-Za-z0-9_])(${b}(${kBackendWords})|Make${b}Adapter)([^A-Za-z0-9_]|$)")
        list(APPEND problems "${f} names the ${b} backend: ${CMAKE_MATCH_2}")
      endif()
      foreach(inc ${includes})
        if(inc MATCHES "\"(platform/gpu/${b}[A-Z][^\"]*)\"")
          if(EXISTS "${root}/${CMAKE_MATCH_1}")
            list(APPEND problems "${f} includes a ${b} backend header")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()

  # Folders that reach themselves through their includes are in a cycle.
  list(REMOVE_DUPLICATES nodes)
  foreach(n ${nodes})
    rqx_node_var(var "${n}")
    set(seen "")
    set(queue ${${var}})
    set(cyclic FALSE)
    while(queue)
      list(POP_FRONT queue m)
      if(m STREQUAL n)
        set(cyclic TRUE)
        break()
      endif()
      if(m IN_LIST seen)
        continue()
      endif()
      list(APPEND seen "${m}")
      rqx_node_var(mvar "${m}")
      list(APPEND queue ${${mvar}})
    endwhile()
    if(cyclic)
      set(examples "")
      foreach(m ${${var}})
        string(REGEX REPLACE "[^A-Za-z0-9]" "_" ev "RQX_EDGEFILE_${n}__${m}")
        list(APPEND examples "${m} (${${ev}})")
      endforeach()
      list(REMOVE_DUPLICATES examples)
      string(REPLACE ";" ", " examples "${examples}")
      list(APPEND problems "${n} is in an include cycle, including ${examples}")
    endif()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

if(SELFTEST)
  set(t "${SELFTEST}/layers-selftest")
  file(REMOVE_RECURSE "${t}")
  file(WRITE "${t}/engine/a/A.h" "#include \"engine/b/B.h\"\n")
  file(WRITE "${t}/engine/b/B.h" "#include \"engine/a/A.h\"\n")
  file(WRITE "${t}/engine/c/C.cpp" "#include \"engine/a/A.h\"\nauto d = std::make_unique<GlDevice>();\n")
  file(WRITE "${t}/platform/p/P.cpp" "#include \"engine/c/C.h\"\n#include \"platform/gpu/NullDevice.h\"\n")
  file(WRITE "${t}/platform/gpu/GlDevice.cpp" "class GlDevice {};\nclass GlTexture {};\n")
  file(WRITE "${t}/platform/gpu/NullDevice.h" "class NullDevice;\n")
  file(WRITE "${t}/tests/T.cpp" "#include \"platform/gpu/NullDeviceFixture.h\"\n")
  file(WRITE "${t}/platform/gpu/AdapterTable.cpp" "MakeGlAdapter; MakeNullAdapter;\n")
  file(WRITE "${t}/game/G.cpp" "auto f = MakeNullDevice(); // a helper's name, not the backend's\n")
  rqx_check_tree("${t}" planted)
  file(REMOVE_RECURSE "${t}")
  set(expected "engine/a is in an include cycle" "engine/b is in an include cycle"
               "engine/c/C.cpp names the Gl backend: GlDevice" "platform/p/P.cpp includes the engine"
               "platform/p/P.cpp includes a Null backend header")
  string(REPLACE ";" "\n" found "${planted}")
  foreach(e ${expected})
    string(FIND "${found}" "${e}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "layer check self-test: \"${e}\" was not reported; it reported:\n${found}")
    endif()
  endforeach()
  list(LENGTH planted count)
  list(LENGTH expected want)
  if(NOT count EQUAL want)
    message(FATAL_ERROR "layer check self-test: ${count} problems where ${want} were planted:\n${found}")
  endif()
endif()

rqx_check_tree("${ROOT}" problems)
if(problems)
  string(REPLACE ";" "\n  " text "${problems}")
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
message(STATUS "Layering holds: no cycle between engine folders, backends named only by themselves")
