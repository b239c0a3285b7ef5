# The Windows facilities against the real system (under Wine here). The child
# process tests start windows/child_helper.exe, a small program of their own.
add_executable(windows_child_helper ${CMAKE_CURRENT_LIST_DIR}/windows/child_helper.cc)
target_link_options(windows_child_helper PRIVATE -municode)

tessarindo_test(windows_platform_tests
  ${CMAKE_CURRENT_LIST_DIR}/windows/credential_manager_store_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/windows/process_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/windows/run_key_autostart_test.cc
)
target_link_libraries(windows_platform_tests PRIVATE tessarindo_credentials tessarindo_processes tessarindo_autostart)
target_compile_definitions(windows_platform_tests PRIVATE
  TESSARINDO_CHILD_HELPER="$<TARGET_FILE_NAME:windows_child_helper>")
add_dependencies(windows_platform_tests windows_child_helper)
