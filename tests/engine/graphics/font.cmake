# Bitmap fonts: binary form, XML description, fonts through the resource
# manager and packs (CPU-only device).
rqx_test(font_unit_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/font_resource_test.cpp
  LIBS engine_graphics engine_render engine_resources platform_gpu)

# The frame-rate overlay, counted on the steps handed to it (CPU-only device).
rqx_test(font_overlay_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/font_overlay_test.cpp
  LIBS engine_graphics engine_render engine_resources platform_gpu)
