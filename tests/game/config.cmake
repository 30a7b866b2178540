# The game object's "game_config" sections in any order, bounded font ids,
# drawn cursors; F1 in cheat mode; game main's object types and cursor mode.
rqx_test(game_config_gl_tests LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_config_test.cpp
  LIBS game_main engine platform
  ENV SDL_VIDEODRIVER=offscreen)
target_include_directories(game_config_gl_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/render)
rqx_test(game_main_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_main_test.cpp
  LIBS game_main engine platform)
