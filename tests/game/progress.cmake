# The saved progress: its exact bytes, round trips, damaged files, the
# inventory, location records and object states, and the profile it rides on.
rqx_test(game_progress_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_progress_test.cpp ${PROJECT_SOURCE_DIR}/tests/engine/graphics/model_alloc_probe.cpp
  LIBS game_main engine platform)
target_include_directories(game_progress_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine/graphics)
