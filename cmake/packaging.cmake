# The Debian package: `cpack -G DEB` in the build folder makes
# tessarindo_{version}_{arch}.deb with the program, its launcher entry,
# AppStream metadata and icons (the install rules of src/shell and data).
# Its dependencies are read from the program's shared libraries, plus the
# CJK font that native GTK text needs.
set(TESSARINDO_PACKAGE_MAINTAINER "Tessarindo developers <tessarindo@localhost>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessarindo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tessarindo)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small resident desktop board for memos, tasks and AI chat")
set(CPACK_PACKAGE_DESCRIPTION
    "A translucent panel that floats above other windows and folds into a launcher. It holds plain-text memo pages in folders, a task list that reads due dates out of Japanese phrases, and an AI chat pane; a global hotkey opens a one-line quick input window. Everything is stored as plain Markdown, YAML and image files.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESSARINDO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is loaded at run time, so the shared-library scan does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, libcurl4")
include(CPack)
