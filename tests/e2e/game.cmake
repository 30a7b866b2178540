# The real program on the sample game: the drawn cursor at the mouse point at
# 1024 x 768 and the system cursors at 800 x 600 (real X input under Xvfb,
# the window's pixels and the X cursor read back), the window title from
# "game_title", and pack mode for any argument holding "-pack".
find_package(X11 REQUIRED)
rqx_test(game_e2e_tests LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/e2e_support.cpp
  LIBS X11::X11 X11::Xfixes
  TIMEOUT 180)
add_dependencies(game_e2e_tests rqx contentgen)
