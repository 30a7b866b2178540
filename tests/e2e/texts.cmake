# The program's pack mode with text resources: the pack holds their binary form.
find_package(ZLIB REQUIRED)
rqx_test(texts_e2e_tests LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/texts_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/e2e_support.cpp
  LIBS ZLIB::ZLIB
  TIMEOUT 180)
add_dependencies(texts_e2e_tests rqx)
