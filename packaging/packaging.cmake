# The install rules (cmake --install, and Debian's helpers through it: debian/) and the Windows
# zip (cpack -G ZIP). Included last, after every target, so that the companion program is
# installed when it is built.
include(GNUInstallDirs)

# The release, as the Debian changelog's first entry gives it: its date is on the manual pages,
# its time the time stamp of every file in the zip.
file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog release_lines REGEX "^(newton-roots | -- )")
list(GET release_lines 0 release_heading)
list(GET release_lines 1 release_trailer)
if(NOT release_heading MATCHES "^newton-roots \\(${PROJECT_VERSION}\\) "
   OR NOT release_trailer MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: its first entry is not version ${PROJECT_VERSION} with a date")
endif()
set(release_day ${CMAKE_MATCH_1})
set(release_year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} release_month)
if(release_month LESS 0)
  message(FATAL_ERROR "debian/changelog: no month ${CMAKE_MATCH_2} in the date of its first entry")
endif()
math(EXPR release_month "${release_month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${release_month}" month_digits)
if(month_digits EQUAL 1)
  set(release_month 0${release_month})
endif()
set(NEWTON_ROOTS_RELEASE_DATE ${release_year}-${release_month}-${release_day})

set(newton_roots_programs newton-roots)
if(TARGET newton-roots-explain)
  list(APPEND newton_roots_programs newton-roots-explain)
endif()

# Directories as Debian wants them whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The browser edition, made by the web build (cmake --preset web): installed and zipped when
# given, with the notices of what it inlines. The Debian package is built without it.
set(NEWTON_ROOTS_WEB_PAGE "" CACHE FILEPATH
  "The browser edition's newton-roots.html (build-web/newton-roots.html) to install and zip")
set(web_page_licence "")
if(NEWTON_ROOTS_WEB_PAGE)
  get_filename_component(web_page_dir "${NEWTON_ROOTS_WEB_PAGE}" DIRECTORY)
  set(web_page_licence "${web_page_dir}/THIRD-PARTY-NOTICES.txt")
  if(NOT EXISTS "${NEWTON_ROOTS_WEB_PAGE}" OR NOT EXISTS "${web_page_licence}")
    message(FATAL_ERROR "NEWTON_ROOTS_WEB_PAGE: ${NEWTON_ROOTS_WEB_PAGE} or the THIRD-PARTY-NOTICES.txt beside it is missing")
  endif()
endif()

if(WIN32)
  # The zip: the programs and two texts for Windows users side by side, as CR LF text.
  install(TARGETS ${newton_roots_programs} RUNTIME DESTINATION .)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${PROJECT_BINARY_DIR}/packaging/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt DESTINATION .)
  if(NEWTON_ROOTS_WEB_PAGE)
    configure_file(${web_page_licence} ${PROJECT_BINARY_DIR}/packaging/THIRD-PARTY-NOTICES.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${NEWTON_ROOTS_WEB_PAGE} ${PROJECT_BINARY_DIR}/packaging/THIRD-PARTY-NOTICES.txt DESTINATION .)
  endif()
else()
  install(TARGETS ${newton_roots_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The pages the README links to, and their pictures, beside it as in the sources, so that its
  # links and theirs lead somewhere; the manual pages name docs/verdict.md there.
  file(GLOB doc_pages ${PROJECT_SOURCE_DIR}/docs/*.md ${PROJECT_SOURCE_DIR}/docs/*.png)
  install(FILES ${doc_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
  if(NEWTON_ROOTS_WEB_PAGE)
    install(FILES ${NEWTON_ROOTS_WEB_PAGE} ${web_page_licence} DESTINATION ${CMAKE_INSTALL_DATADIR}/newton-roots)
  endif()
endif()
add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/man ${PROJECT_BINARY_DIR}/man)

# The Windows zip: newton-roots-<version>-win32.zip. (The .deb is Debian's helpers', from debian/.)
if(WIN32)
  set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
  set(CPACK_PACKAGE_VENDOR "the newton-roots authors")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
  # Two builds of the same sources give the same zip: every time stamp is the release's.
  set(CPACK_NEWTON_ROOTS_CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_source_date.cmake)
  include(CPack)
endif()
