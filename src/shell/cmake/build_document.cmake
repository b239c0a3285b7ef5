# cmake -DUI_DIR=ui -DOUT_DIR=dist -DNPM=npm -DPLACEHOLDER=dir -DSTAMP=file -P build_document.cmake
# Builds the document with `npm run build` into OUT_DIR. When that is not
# possible yet (no npm, no installed packages, a failing build), OUT_DIR gets
# the placeholder document instead, so the program still builds.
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
    message(WARNING "The document did not build; the program gets the placeholder document.\n${output}")
  endif()
else()
  message(STATUS "No buildable document in ${UI_DIR} yet; using the placeholder document.")
endif()
if(NOT built)
  file(REMOVE_RECURSE "${OUT_DIR}")
  file(COPY "${PLACEHOLDER}/" DESTINATION "${OUT_DIR}")
endif()
file(TOUCH "${STAMP}")
