# Streams, string encodings and text conversions.
rqx_test(test_streams LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_stream_memory.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_stream_strings.cpp
  LIBS engine_core)
