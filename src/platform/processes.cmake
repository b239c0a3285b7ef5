# Child processes with piped standard streams (POSIX spawn).
add_library(tessarindo_processes STATIC
  ${CMAKE_CURRENT_LIST_DIR}/linux/process.cc
  ${CMAKE_CURRENT_LIST_DIR}/child_process.cc
  ${CMAKE_CURRENT_LIST_DIR}/process_drain.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/process_pipe.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/pipe_wait.cc
  ${CMAKE_CURRENT_LIST_DIR}/linux/shell_command.cc
)
target_include_directories(tessarindo_processes PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tessarindo_processes PUBLIC tessarindo_core Threads::Threads)
