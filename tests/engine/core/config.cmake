# The configuration store and its file; the log.
rqx_test(test_config LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_config_store.cpp ${CMAKE_CURRENT_LIST_DIR}/test_config_file.cpp
  LIBS engine_core)
rqx_test(test_log LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_log.cpp LIBS engine_core)
