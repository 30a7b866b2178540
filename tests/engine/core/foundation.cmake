# Singletons, shared pointer, delegates, threads.
rqx_test(foundation_core_tests LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/foundation_singletone_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/foundation_shared_ptr_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/foundation_delegate_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/foundation_thread_test.cpp
  LIBS engine_core)
