# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged tree of the Debian
# package, before it is packed: Debian wants manual pages and changelogs
# compressed with `gzip -9n` (no name or time stamp, so the same input
# gives the same package), a copyright file beside the documentation, and
# programs without the compiler's notes, which a plain strip leaves.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(docs "${CPACK_PLEXARY_DEBIAN_DOCS}")
set(docdir "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME}")

function(compress file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed on ${file}")
  endif()
endfunction()

file(GLOB programs "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND "${CPACK_PLEXARY_STRIP}" --remove-section=.comment
                          --remove-section=.note "${program}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "strip failed on ${program}")
  endif()
endforeach()

file(GLOB pages "${root}${CPACK_PACKAGING_INSTALL_PREFIX}/share/man/man*/*")
foreach(page IN LISTS pages)
  compress("${page}")
endforeach()

# The changelog is written by hand; a package whose version it does not
# describe would be a wrong one.
file(STRINGS "${docs}/changelog" heading LIMIT_COUNT 1)
if(NOT heading MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "docs/debian/changelog starts with \"${heading}\", "
          "not with an entry for version ${CPACK_PACKAGE_VERSION}")
endif()
file(COPY_FILE "${docs}/changelog" "${docdir}/changelog")
compress("${docdir}/changelog")
file(COPY_FILE "${docs}/copyright" "${docdir}/copyright")
