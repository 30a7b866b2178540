# The text renderer: layout, fonts by id, placement and what drawing hands to
# the CPU-only device.
rqx_test(text_unit_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_layout_test.cpp
  LIBS engine_graphics engine_render engine_resources platform_gpu)
