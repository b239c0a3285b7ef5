tessarindo_test(desktop_test
  ${CMAKE_CURRENT_LIST_DIR}/appindicator_tray_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/portal_trigger_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/x11_global_hotkeys_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/xdg_autostart_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/xvfb_server.cc
)
target_link_libraries(desktop_test PRIVATE tessarindo_desktop)
