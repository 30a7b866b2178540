# The graphics resource kinds: extensions, plain and alpha textures, "aimg"
# files with bad lengths, shaders (CPU-only device).
rqx_test(graphics_kinds_tests LABEL unit
  SOURCES kinds_test.cpp
  LIBS engine_graphics engine_resources engine_render engine_render_shader)
