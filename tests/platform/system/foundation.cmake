# Clock, user folders, the single-instance lock, affinity.
rqx_test(foundation_system_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/foundation_system_test.cpp
  LIBS platform_system)
