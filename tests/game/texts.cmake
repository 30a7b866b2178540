# The game object with the sample's hand-written texts: imported through
# "game_config", the window's title from "game_title".
rqx_test(game_texts_gl_tests LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_texts_test.cpp
  LIBS game_main engine platform
  ENV SDL_VIDEODRIVER=offscreen)
target_include_directories(game_texts_gl_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/render)
