# Read by CPack before it packs (CPACK_PROJECT_CONFIG_FILE): the time stamp of every file in the
# zip is the release's, from the Debian changelog as dpkg-buildpackage takes it for the .deb, so
# that two builds of the same sources give the same zip. A SOURCE_DATE_EPOCH already set is kept.
if(DEFINED ENV{SOURCE_DATE_EPOCH} OR NOT EXISTS "${CPACK_NEWTON_ROOTS_CHANGELOG}")
  return()
endif()
find_program(NEWTON_ROOTS_PARSECHANGELOG dpkg-parsechangelog)
if(NEWTON_ROOTS_PARSECHANGELOG)
  execute_process(COMMAND "${NEWTON_ROOTS_PARSECHANGELOG}" -l "${CPACK_NEWTON_ROOTS_CHANGELOG}" -STimestamp
    OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE parsed)
  if(parsed EQUAL 0 AND release_epoch MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} "${release_epoch}")
  endif()
endif()
