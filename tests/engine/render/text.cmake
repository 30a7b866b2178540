# The text renderer: layout, fonts by id, placement and what drawing hands to
# the CPU-only device.
rqx_test(text_unit_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_layout_test.cpp
  LIBS engine_graphics engine_render engine_resources platform_gpu)

# Text drawn by OpenGL in the sample game's font, which the sample game's
# generator (compiled in) rasterizes with FreeType; frames read back.
pkg_check_modules(RQX_TEXT_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
rqx_test(text_gl_tests LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_gl_test.cpp ${CMAKE_CURRENT_LIST_DIR}/text_gl_support.cpp
    ${PROJECT_SOURCE_DIR}/tools/contentgen/GenFonts.cpp
  LIBS engine_graphics engine_render engine_resources engine_app platform_gpu PkgConfig::RQX_TEXT_FREETYPE
  ENV SDL_VIDEODRIVER=offscreen)

# The game object's overlay in the sample game's font, frames read back.
rqx_test(text_overlay_gl_tests LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/text_overlay_gl_test.cpp ${CMAKE_CURRENT_LIST_DIR}/text_gl_support.cpp
    ${PROJECT_SOURCE_DIR}/tools/contentgen/GenFonts.cpp
  LIBS game_main engine platform PkgConfig::RQX_TEXT_FREETYPE
  ENV SDL_VIDEODRIVER=offscreen)
