# The window's message pump and event observers (no display), and the real
# window on the offscreen video driver.
rqx_test(foundation_window_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/foundation_window_test.cpp
  LIBS platform_window)
rqx_test(foundation_window_gl_tests LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/foundation_window_gl_test.cpp
  LIBS engine_app platform_window
  ENV SDL_VIDEODRIVER=offscreen)
