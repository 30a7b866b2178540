# Streams, string encodings and text conversions.
rqx_test(test_streams LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_stream_memory.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_stream_strings.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_stream_file.cpp
  LIBS engine_core)
rqx_test(test_text LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_text_conversions.cpp
  LIBS engine_core)
