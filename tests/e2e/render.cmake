# The real program's graphics device: the display mode it opens.
rqx_test(render_e2e_tests LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/e2e_support.cpp
  TIMEOUT 180)
add_dependencies(render_e2e_tests rqx)
