# cmake -DBUILD_DIR=... -DPREFIX=... -DEXPECTED=... -P install_tree.cmake:
# installs the build into an empty PREFIX and compares the files there with
# the list in EXPECTED; then runs the installed programs, so that what was
# installed is the program itself and not only a file of its name.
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
