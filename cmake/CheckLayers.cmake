# The layering rules, checked over the source tree (run as a test):
#   1. no include cycle between engine folders (each folder, engine/render/shader
#      too, is one node; a folder including itself is fine);
#   2. platform/ never includes engine/;
#   3. a GPU backend is named only by its own files: the classes and headers of
#      a backend (platform/gpu/Gl*, platform/gpu/Null*) appear nowhere else, but
#      for the one adapter table that lists the backends;
#   4. engine/ never includes game/, and a game module includes only the game
#      modules its row of cmake/GameLayers.cmake allows (a puzzle folder,
#      game/minigames/<name>, only the base and core, never another puzzle);
#   5. tests and benchmarks include a test helper by its place under tests/
#      ("tests/engine/gui/widget_support.h"), never by a name that reads as a
#      source file of the engine, the platform, the game or the tools.
#
#   cmake -DROOT=<source tree> [-DSELFTEST=<scratch folder>] -P CheckLayers.cmake
# SELFTEST first plants each kind of fault in a scratch tree and fails unless
# every one is reported, so a check that sees nothing cannot pass unnoticed.

cmake_minimum_required(VERSION 3.25)

set(kBackends Gl Null)
set(kBackendWords "Device|Adapter|Texture|Surface|Program|Buffer|VertexBuffer|IndexBuffer|Object|Garbage|Name")
set(kAdapterTable "platform/gpu/AdapterTable.cpp")
include("${CMAKE_CURRENT_LIST_DIR}/GameLayers.cmake")

# The game module a file of game/ belongs to: its folder under game/, with a
# puzzle's folder (and anything under it) read as "minigames/*".
function(rqx_game_module out path)
  string(REGEX REPLACE "^game/" "" rel "${path}")
  get_filename_component(dir "${rel}" DIRECTORY)
  if(dir MATCHES "^minigames/[^/]+")
    set(dir "minigames/*")
  endif()
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# The game modules the table lets module include ("*" for all).
function(rqx_game_allowed out module)
  set(allowed "<none>")
  foreach(row ${RQX_GAME_LAYERS})
    string(REGEX MATCH "^([^=]*)=(.*)$" _ "${row}")
    if(CMAKE_MATCH_1 STREQUAL module)
      string(REPLACE " " ";" allowed "${CMAKE_MATCH_2}")
      if(allowed STREQUAL "")
        set(allowed "<nothing>")
      endif()
    endif()
  endforeach()
  set(${out} "${allowed}" PARENT_SCOPE)
endfunction()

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

    # 4. The engine never reaches up into the game; game modules keep to their table.
    if(f MATCHES "^engine/")
      foreach(inc ${includes})
        if(inc MATCHES "\"game/")
          list(APPEND problems "${f} includes the game: ${inc}")
        endif()
      endforeach()
    endif()
    if(f MATCHES "^game/")
      rqx_game_module(module "${f}")
      rqx_game_allowed(allowed "${module}")
      if(allowed STREQUAL "<none>")
        list(APPEND problems "${f} is in game module '${module}', which cmake/GameLayers.cmake does not list")
      else()
        foreach(inc ${includes})
          if(inc MATCHES "\"(game/[^\"]+)\"")
            set(included "${CMAKE_MATCH_1}")
            rqx_game_module(target "${included}")
            if(target STREQUAL module AND NOT module STREQUAL "minigames/*")
              continue()
            endif()
            if(module STREQUAL "minigames/*" AND target STREQUAL "minigames/*")
              # A puzzle's own folder is its module; another puzzle's is not allowed.
              string(REGEX MATCH "^game/minigames/[^/]+" own "${f}")
              string(REGEX MATCH "^game/minigames/[^/]+" other "${included}")
              if(own STREQUAL other)
                continue()
              endif()
              list(APPEND problems "${f} includes another puzzle: ${inc}")
              continue()
            endif()
            if(NOT allowed STREQUAL "*" AND NOT target IN_LIST allowed)
              list(APPEND problems "${f} (game module '${module}') includes game module '${target}': ${inc}")
            endif()
          endif()
        endforeach()
      endif()
    endif()

    # 5. Test helpers are not named like the code they test.
    if(f MATCHES "^(tests|bench)/")
      foreach(inc ${includes})
        if(inc MATCHES "\"((engine|platform|game|tools)/[^\"]+)\"")
          if(NOT EXISTS "${root}/${CMAKE_MATCH_1}" AND EXISTS "${root}/tests/${CMAKE_MATCH_1}")
            list(APPEND problems "${f} includes a test helper by a source name: ${inc}")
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
  file(WRITE "${t}/game/app/G.cpp" "auto f = MakeNullDevice(); // a helper's name, not the backend's\n")
  file(WRITE "${t}/engine/e/E.cpp" "#include \"game/core/X.h\"\n")
  file(WRITE "${t}/game/minigames/bag/cBag.cpp"
       "#include \"game/minigames/bag/cBag.h\"\n#include \"game/minigames/cMiniGame.h\"\n#include \"game/minigames/safe/cSafe.h\"\n")
  file(WRITE "${t}/game/scenario/cCommand.cpp" "#include \"game/core/X.h\"\n#include \"game/location/cLocationForm.h\"\n")
  file(WRITE "${t}/game/nowhere/N.cpp" "\n")
  file(WRITE "${t}/tests/engine/x/x_support.h" "\n")
  file(WRITE "${t}/tests/engine/y/Y_test.cpp" "#include \"engine/x/x_support.h\"\n#include \"tests/engine/x/x_support.h\"\n")
  rqx_check_tree("${t}" planted)
  file(REMOVE_RECURSE "${t}")
  set(expected "engine/a is in an include cycle" "engine/b is in an include cycle"
               "engine/c/C.cpp names the Gl backend: GlDevice" "platform/p/P.cpp includes the engine"
               "platform/p/P.cpp includes a Null backend header"
               "engine/e/E.cpp includes the game" "game/minigames/bag/cBag.cpp includes another puzzle"
               "game/scenario/cCommand.cpp (game module 'scenario') includes game module 'location'"
               "game/nowhere/N.cpp is in game module 'nowhere'"
               "tests/engine/y/Y_test.cpp includes a test helper by a source name")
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
message(STATUS "Layering holds: no cycle between engine folders, backends named only by themselves, game modules within their table, test helpers named by their place")
