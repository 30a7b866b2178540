# The real program: runs until SIGTERM or SIGINT; a second instance leaves at once.
rqx_test(foundation_e2e_tests LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/foundation_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/e2e_support.cpp
  TIMEOUT 180)
add_dependencies(foundation_e2e_tests rqx)
