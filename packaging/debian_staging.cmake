# Run by CPack on the staged tree before it packs the .deb: what Debian asks beyond the install
# rules. The manual pages gzipped at the highest level with no name or time stamp in them, so that
# the package is the same from build to build; the copyright file, which carries the license; the
# changelog; the binaries without the notes a release does not need, as Debian's own tools strip them.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/${CPACK_NEWTON_ROOTS_DOCDIR}")

file(GLOB_RECURSE pages "${root}/${CPACK_NEWTON_ROOTS_MANDIR}/*.1")
file(REMOVE "${doc}/LICENSE")
file(COPY "${CPACK_NEWTON_ROOTS_COPYRIGHT}" "${CPACK_NEWTON_ROOTS_CHANGELOG}" DESTINATION "${doc}"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(file IN LISTS pages ITEMS "${doc}/changelog")
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB programs "${root}/${CPACK_NEWTON_ROOTS_BINDIR}/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_NEWTON_ROOTS_STRIP}" --remove-section=.comment --remove-section=.note
    --strip-unneeded "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
