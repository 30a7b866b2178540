# The program's configuration file and log file, from outside.
rqx_test(config_e2e_tests LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_config_e2e.cpp ${CMAKE_CURRENT_LIST_DIR}/e2e_support.cpp
  TIMEOUT 240)
add_dependencies(config_e2e_tests rqx)
