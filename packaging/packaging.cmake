# Install rules and packages: a .deb for Debian (cpack -G DEB) and a zip for Windows (cpack -G ZIP).
# Included last, after every target, so that the companion program is installed when it is built.
include(GNUInstallDirs)

# The day this version was released: on the manual pages and in the Debian changelog.
set(NEWTON_ROOTS_RELEASE_DATE 2026-12-20)
set(NEWTON_ROOTS_RELEASE_TIME "Sun, 20 Dec 2026 00:00:00 +0000")
set(NEWTON_ROOTS_MAINTAINER "the newton-roots authors <newton-roots@example.org>"
  CACHE STRING "The maintainer named in the Debian package")

set(newton_roots_programs newton-roots)
if(TARGET newton-roots-explain)
  list(APPEND newton_roots_programs newton-roots-explain)
endif()

# Directories as Debian wants them whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "the newton-roots authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[
newton-roots asks for the degree (at most 9) and the coefficients of a
polynomial with real coefficients and prints all its roots, real and
complex, found by Newton's method in complex arithmetic from the start
point 1 + 1i, each root divided out of the polynomial before the next
search. The dialogue is in Russian. The arithmetic is single precision
with every expression evaluated with a 64-bit significand, so the same
polynomial gets the same digits on every run and every machine; a root
that single precision cannot confirm is marked.
.
The package also holds the teaching companion newton-roots-explain,
which runs the same dialogue and then shows the course of every Newton
search step by step, a verdict on every root and a map of the basins of
attraction of the start points.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # The zip: the programs and two texts for Windows users side by side, as CR LF text.
  install(TARGETS ${newton_roots_programs} RUNTIME DESTINATION .)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${PROJECT_BINARY_DIR}/packaging/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  install(TARGETS ${newton_roots_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR DEB)
endif()
add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/man ${PROJECT_BINARY_DIR}/man)

# The .deb: newton-roots_<version>_<architecture>.deb, its dependencies read from the binaries.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${NEWTON_ROOTS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What Debian asks of the staged tree beyond the install rules is done by the staging script,
# which gets these paths as variables named CPACK_*, as CPack passes on all of those.
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(CPACK_NEWTON_ROOTS_COPYRIGHT ${PROJECT_SOURCE_DIR}/packaging/debian/copyright)
set(CPACK_NEWTON_ROOTS_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
set(CPACK_NEWTON_ROOTS_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_NEWTON_ROOTS_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_NEWTON_ROOTS_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_NEWTON_ROOTS_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/debian_staging.cmake)
# Two builds of the same sources give the same packages: every time stamp is the release's.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_source_date.cmake)

include(CPack)
