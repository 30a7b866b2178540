# The program's pack mode: writes my_data and my_localization, which a later
# run mounts in place of the folders.
rqx_test(pack_e2e_tests LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pack_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/e2e_support.cpp
  TIMEOUT 180)
add_dependencies(pack_e2e_tests rqx)
