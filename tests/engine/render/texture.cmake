# Textures: loading pictures, blank textures, render targets, stages and grey
# as alpha on the CPU-only device; a render target drawn by OpenGL.
rqx_test(texture_unit_tests LABEL unit
  SOURCES texture_test.cpp
  LIBS engine_render engine_render_shader)
