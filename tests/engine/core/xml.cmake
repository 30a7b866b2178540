# Coverage-guided fuzzing of the reader with libFuzzer, which needs clang: the
# sanitizer build configures this tree once more with clang in a folder of its
# own and builds only the fuzzer there; ctest runs it for a fixed number of
# inputs. Without clang the randomized tests above still run.
if(RQX_XML_FUZZ_INNER)
  add_executable(test_xml_fuzz ${CMAKE_CURRENT_LIST_DIR}/test_xml_fuzz/fuzz_reader.cpp)
  target_include_directories(test_xml_fuzz PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_xml_fuzz PRIVATE engine_core)
  target_compile_options(test_xml_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(test_xml_fuzz PRIVATE -fsanitize=fuzzer)
  target_compile_options(engine_core PRIVATE -fsanitize=fuzzer-no-link)
elseif(RQX_SANITIZE STREQUAL "address")
  find_program(RQX_CLANGXX NAMES clang++ clang++-14)
  find_program(RQX_CLANG NAMES clang clang-14)
  set(RQX_XML_FUZZ_RUNS 300000 CACHE STRING "Inputs the XML reader's fuzzer tries in the test")
  set(RQX_XML_FUZZ_JOBS "" CACHE STRING "Parallel jobs for building the fuzzer (empty: the build tool's default)")
  if(RQX_CLANGXX AND RQX_CLANG)
    include(ExternalProject)
    set(fuzz_dir ${PROJECT_BINARY_DIR}/xml-fuzz)
    set(fuzz_build ${CMAKE_COMMAND} --build ${fuzz_dir} --target test_xml_fuzz)
    if(RQX_XML_FUZZ_JOBS)
      list(APPEND fuzz_build --parallel ${RQX_XML_FUZZ_JOBS})
    endif()
    ExternalProject_Add(xml_fuzz_build
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${fuzz_dir}
      CMAKE_ARGS -DCMAKE_C_COMPILER=${RQX_CLANG} -DCMAKE_CXX_COMPILER=${RQX_CLANGXX}
                 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRQX_SANITIZE=address -DRQX_XML_FUZZ_INNER=ON
      BUILD_COMMAND ${fuzz_build}
      INSTALL_COMMAND ""
      BUILD_ALWAYS TRUE)
    add_test(NAME XmlFuzz.Reader
      COMMAND ${CMAKE_COMMAND} -DFUZZER=${fuzz_dir}/tests/engine/core/test_xml_fuzz
              -DWORK=${PROJECT_BINARY_DIR}/xml-fuzz-run -DSEEDS=${CMAKE_CURRENT_LIST_DIR}/test_xml_fuzz/seeds
              -DDICT=${CMAKE_CURRENT_LIST_DIR}/test_xml_fuzz/xml.dict -DRUNS=${RQX_XML_FUZZ_RUNS}
              -P ${CMAKE_CURRENT_LIST_DIR}/test_xml_fuzz/run.cmake)
    set_tests_properties(XmlFuzz.Reader PROPERTIES LABELS unit TIMEOUT 900)
  endif()
endif()
