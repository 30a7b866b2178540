# Full screen on a 16:9 X screen (an Xvfb of the test's own): the 4:3 back
# buffer keeps its shape in the presented frame, and the mouse reaches the
# engine in back-buffer pixels.
rqx_test(letterbox_gl_tests LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/letterbox_gl_test.cpp
  LIBS engine_render platform_input)
