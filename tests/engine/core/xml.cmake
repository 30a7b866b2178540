# XML document model, reader, writer and dispatcher; property values; the
# name-to-creator registry.
rqx_test(test_xml LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_xml_node.cpp ${CMAKE_CURRENT_LIST_DIR}/test_xml_writer.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_xml_reader.cpp ${CMAKE_CURRENT_LIST_DIR}/test_xml_dispatcher.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_xml_random.cpp
  LIBS engine_core)
rqx_test(test_property LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_property.cpp LIBS engine_core)
rqx_test(test_factory LABEL unit SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_factory.cpp LIBS engine_core)
# The reader's coverage-guided fuzzer lives with the other readers' in tests/fuzz.
