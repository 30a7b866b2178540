# Build helpers shared by every folder.
#
# rqx_module(<target> [DEPS <libs...>] [SOURCES <extra...>] [EXCLUDE <files...>])
#   A static library of every .cpp/.c file in the calling folder. A folder
#   without sources yet becomes an interface library, so dependants still link.
function(rqx_module name)
  cmake_parse_arguments(M "" "" "DEPS;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(x ${M_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  list(APPEND srcs ${M_SOURCES})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS} Threads::Threads)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS} Threads::Threads)
  endif()
endfunction()

# Adds the subfolders that exist (each owns its CMakeLists.txt).
function(rqx_subdirs)
  foreach(d ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt)
      add_subdirectory(${d})
    endif()
  endforeach()
endfunction()

# rqx_test(<name> LABEL unit|gl|e2e SOURCES <files...> [LIBS <libs...>] [ENV <k=v...>] [TIMEOUT s])
#   One GoogleTest executable; every test case runs as its own ctest test (its
#   own process, so process-wide singletons start fresh). HOME and
#   XDG_DATA_HOME point into the build tree, never at the user's real home.
function(rqx_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    RQX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" RQX_BINARY_DIR="${PROJECT_BINARY_DIR}"
    RQX_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  set(home ${PROJECT_BINARY_DIR}/testhome)
  file(MAKE_DIRECTORY ${home})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "HOME=${home};XDG_DATA_HOME=${home}/share;XDG_RUNTIME_DIR=${home}/run;${T_ENV}")
endfunction()
