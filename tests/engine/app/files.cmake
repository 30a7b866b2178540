# Files and directories.
rqx_test(test_files LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_files_paths.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_files_directories.cpp
  LIBS engine_app)
