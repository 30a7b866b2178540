# Textures: loading pictures, blank textures, render targets, stages and grey
# as alpha on the CPU-only device; a render target drawn by OpenGL.
rqx_test(texture_unit_tests LABEL unit
  SOURCES texture_test.cpp
  LIBS engine_render engine_render_shader)

rqx_test(texture_gl_tests LABEL gl
  SOURCES texture_gl_test.cpp
  LIBS engine_render engine_app
  ENV SDL_VIDEODRIVER=offscreen)
