# The platform facilities of the Windows build: the Credential Manager, child
# processes in job objects, and autostart through the Run key. (The atomic
# writes, file operations and base directory of core and storage are built
# into those libraries from windows/.)
set(win ${CMAKE_CURRENT_LIST_DIR}/windows)

add_library(tessarindo_credentials STATIC ${win}/credential_manager_store.cc)
target_include_directories(tessarindo_credentials PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tessarindo_credentials PUBLIC tessarindo_core PRIVATE advapi32)

add_library(tessarindo_processes STATIC
  ${win}/process.cc
  ${win}/process_pipe.cc
  ${win}/pipe_wait.cc
  ${win}/shell_command.cc
  ${CMAKE_CURRENT_LIST_DIR}/child_process.cc
  ${CMAKE_CURRENT_LIST_DIR}/process_drain.cc
)
target_include_directories(tessarindo_processes PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tessarindo_processes PUBLIC tessarindo_core Threads::Threads)

add_library(tessarindo_autostart STATIC ${win}/run_key_autostart.cc)
target_include_directories(tessarindo_autostart PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tessarindo_autostart PUBLIC tessarindo_core PRIVATE advapi32)
