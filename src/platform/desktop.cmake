# Desktop facilities on Linux: X11 and portal global hotkeys, the AppIndicator tray,
# XDG autostart, the application icon's location, desktop notifications and the default
# URI handler.
pkg_check_modules(TS_DESKTOP REQUIRED IMPORTED_TARGET gtk+-3.0 x11 ayatana-appindicator3-0.1)

add_library(tessarindo_desktop STATIC
  ${CMAKE_CURRENT_LIST_DIR}/linux/app_icon.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/appindicator_tray.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/fdo_notifier.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/gio_folder_opener.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/gio_uri_launcher.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/portal_global_hotkeys.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/portal_trigger.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/session_hotkeys.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/wayland_session.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/x11_global_hotkeys.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/xdg_autostart.cc
)
target_include_directories(tessarindo_desktop PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tessarindo_desktop PUBLIC tessarindo_core PkgConfig::TS_DESKTOP)
target_compile_definitions(tessarindo_desktop PRIVATE
  TESSARINDO_SOURCE_ICON="${PROJECT_SOURCE_DIR}/icons/tessarindo-256.png")
