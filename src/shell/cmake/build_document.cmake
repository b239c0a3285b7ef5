# cmake -DUI_DIR=ui -DOUT_DIR=dist -DNPM=npm -DPLACEHOLDER=dir -DSTAMP=file -P build_document.cmake
# Builds the document with `npm run build` into OUT_DIR. When that is not
# possible yet (no npm, no installed packages), OUT_DIR gets the placeholder
# document instead, so the program still builds. A build that runs and fails
# (a type error, in a test file too) stops the build: a program shipped with
# the placeholder would only fail later and far from the cause.
file(REMOVE_RECURSE "${OUT_DIR}")
set(built FALSE)
if(NPM AND EXISTS "${UI_DIR}/node_modules" AND EXISTS "${UI_DIR}/index.html")
  execute_process(
    COMMAND "${NPM}" run build -- --outDir "${OUT_DIR}" --emptyOutDir
    WORKING_DIRECTORY "${UI_DIR}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(result EQUAL 0 AND EXISTS "${OUT_DIR}/index.html")
    set(built TRUE)
  else()
    message(FATAL_ERROR "The document did not build:\n${output}")
  endif()
else()
  message(STATUS "No buildable document in ${UI_DIR} yet; using the placeholder document.")
endif()
if(NOT built)
  file(REMOVE_RECURSE "${OUT_DIR}")
  file(COPY "${PLACEHOLDER}/" DESTINATION "${OUT_DIR}")
endif()
file(TOUCH "${STAMP}")
