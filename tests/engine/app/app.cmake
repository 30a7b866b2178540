# The application window's main loop with a scripted message queue and clock;
# the start record and command line.
rqx_test(foundation_app_tests LABEL unit
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/foundation_main_loop_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/foundation_app_params_test.cpp
  LIBS engine_app engine_core)
