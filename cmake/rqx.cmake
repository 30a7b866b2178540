# Build helpers shared by every folder. Every list is explicit: a missing
# folder or file is a configure error, and so is a source file in a module's
# folder that its list does not name.
#
# rqx_module(<target> SOURCES <files...> [DEPS <libs...>] [OTHERS <files...>])
#   A static library of the listed .cpp/.c files of the calling folder (a
#   shared one with RQX_SHARED_MODULES, which the test command's sanitizer
#   stage sets: every test program then holds only its own code, not a copy of
#   the instrumented engine).
#   OTHERS: sources of the folder that belong to something else (a program).
#   With RQX_UNITY the sources compile in batches (one file per batch), so
#   names private to a source (anonymous namespaces, statics) must be unique
#   within its module.
function(rqx_module name)
  cmake_parse_arguments(M "" "" "DEPS;SOURCES;OTHERS" ${ARGN})
  if(NOT M_SOURCES)
    message(FATAL_ERROR "rqx_module(${name}): no SOURCES listed")
  endif()
  set(listed "")
  foreach(s ${M_SOURCES} ${M_OTHERS})
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${abs})
      message(FATAL_ERROR "rqx_module(${name}): listed source ${s} does not exist")
    endif()
    list(APPEND listed ${abs})
  endforeach()
  file(GLOB present ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(p ${present})
    if(NOT p IN_LIST listed)
      message(FATAL_ERROR "rqx_module(${name}): ${p} is in the folder but not in the SOURCES list")
    endif()
  endforeach()
  if(RQX_SHARED_MODULES)
    add_library(${name} SHARED ${M_SOURCES})
  else()
    add_library(${name} STATIC ${M_SOURCES})
  endif()
  # Most of a source's compile time is the standard headers it includes:
  # sources compiled in batches parse them once a batch.
  if(RQX_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RQX_UNITY_BATCH})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS} Threads::Threads)
endfunction()

# Adds the listed subfolders; each must exist and own a CMakeLists.txt.
function(rqx_subdirs)
  foreach(d ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt is listed but does not exist")
    endif()
    add_subdirectory(${d})
  endforeach()
endfunction()

# rqx_test(<name> LABEL unit|gl|e2e SOURCES <files...> [LIBS <libs...>] [ENV <k=v...>] [TIMEOUT s]
#          [LOCK <name>] [SAMPLE] [COST <seconds>])
#   One GoogleTest executable linked with the test kit (tests/support); every
#   test case runs as its own ctest test (its own process, so process-wide
#   singletons start fresh). HOME and XDG_DATA_HOME point into the build tree,
#   never at the user's real home. SAMPLE: the tests read the build tree's
#   sample game (kit::SampleFolder, told its place by RQX_SAMPLE_FOLDER),
#   which the fixture SampleGame.Write writes before they start.
# A test program's own code is glue around the engine's, compiled without
# optimisation in every tree: most of a build's time went into optimising
# the tests' expanded assertions.
set(RQX_TEST_COMPILE_OPTIONS -O0)

function(rqx_test name)
  cmake_parse_arguments(T "SAMPLE" "LABEL;TIMEOUT;LOCK;COST;PROCESSORS" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_LABEL)
    message(FATAL_ERROR "rqx_test(${name}): LABEL unit, gl or e2e missing")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  if(RQX_SANITIZE)
    # Instrumented code runs two to five times slower: the margin each test
    # keeps is against its own tree's timeout.
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 3")
  endif()
  add_executable(${name} ${T_SOURCES})
  set_property(GLOBAL APPEND PROPERTY RQX_${T_LABEL}_TEST_PROGRAMS ${name})
  foreach(s ${T_SOURCES})
    get_filename_component(abs ${s} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY RQX_TEST_SOURCES ${abs})
  endforeach()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_kit GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_options(${name} PRIVATE ${RQX_TEST_COMPILE_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM test_pch)
  # A program's sources compile as one (the helpers private to each source
  # must have names of their own within the program).
  # (GCC takes a source so included for a header: its fixtures in anonymous
  # namespaces would draw a warning meant for headers.)
  if(RQX_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_compile_definitions(${name} PRIVATE
    RQX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" RQX_BINARY_DIR="${PROJECT_BINARY_DIR}" RQX_TEST_PROGRAM="${name}")
  set(home ${PROJECT_BINARY_DIR}/testhome)
  file(MAKE_DIRECTORY ${home} ${home}/share ${home}/run)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
  # PROPERTIES above is a flat list, so a list value such as ENVIRONMENT would
  # lose every entry but the first. The environment is set instead by a script
  # ctest reads after discovery, on every test of this program.
  set(env "HOME=${home}" "XDG_DATA_HOME=${home}/share" "XDG_RUNTIME_DIR=${home}/run" ${T_ENV})
  if(T_SAMPLE)
    list(APPEND env "RQX_SAMPLE_FOLDER=${RQX_SAMPLE_DIR}")
  endif()
  set(envfile ${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake)
  # LOCK names something the tests share one at a time (such as the X
  # server's one pointer): no two tests holding it run side by side.
  set(more "")
  if(T_LOCK)
    string(APPEND more " RESOURCE_LOCK ${T_LOCK}")
  endif()
  if(T_SAMPLE)
    string(APPEND more " FIXTURES_REQUIRED rqx_sample")
  endif()
  # COST: about the seconds each test takes. ctest starts the costliest first
  # (before it has timed a run of its own), so that the long ones do not run
  # alone at the end of a run.
  if(T_COST)
    string(APPEND more " COST ${T_COST}")
  endif()
  # PROCESSORS: the test counts as that many of ctest's parallel jobs (a
  # program on the wall clock that a neighbour's load would slow down).
  if(T_PROCESSORS)
    string(APPEND more " PROCESSORS ${T_PROCESSORS}")
  endif()
  file(WRITE ${envfile}
    "foreach(t IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES ENVIRONMENT [==[${env}]==]${more})\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${envfile})
endfunction()
