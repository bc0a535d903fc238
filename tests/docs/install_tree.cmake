# cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=... -DDOC_DIR=... -P install_tree.cmake:
# installs the build into an empty PREFIX and compares the files there with
# the list in EXPECTED; then runs the installed programs, so that what was
# installed is the program itself and not only a file of its name, and
# checks that their usage and manual pages name DOC_DIR, the documentation
# folder of the prefix the build was configured for.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
file(STRINGS "${EXPECTED}" expected REGEX "^[^#]")
list(SORT expected)
if(NOT installed STREQUAL expected)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  set(extra ${installed})
  list(REMOVE_ITEM extra ${expected})
  message(FATAL_ERROR "the install tree differs from ${EXPECTED}\n"
          "  missing: ${missing}\n  not expected: ${extra}")
endif()

foreach(program IN LISTS expected)
  if(NOT program MATCHES "^bin/(.*)$")
    continue()
  endif()
  execute_process(COMMAND "${PREFIX}/${program}" --version
                  OUTPUT_VARIABLE version RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT version MATCHES "^${CMAKE_MATCH_1} [0-9]")
    message(FATAL_ERROR "installed ${program} --version: status ${status}, \"${version}\"")
  endif()
endforeach()

foreach(page IN ITEMS man1/plexary.1 man5/plexary.5)
  file(READ "${PREFIX}/share/man/${page}" text)
  string(FIND "${text}" "${DOC_DIR}/examples" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed ${page} does not name ${DOC_DIR}")
  endif()
endforeach()
foreach(program IN ITEMS plexary plexary-inspect)
  execute_process(COMMAND "${PREFIX}/bin/${program}" --help OUTPUT_VARIABLE usage)
  string(FIND "${usage}" "(installed in ${DOC_DIR})" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${program} --help does not name ${DOC_DIR}")
  endif()
endforeach()
