# The Debian package, built by `cpack -G DEB` in a configured build tree
# (.ci/package.sh). The programs carry their own C++ runtime, so what they
# need at run time is the C library; dpkg-shlibdeps finds its version.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plexary)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the plexary authors")
set(CPACK_PACKAGE_CONTACT
    "plexary maintainers <maintainers@users.noreply.c-seed-aff3c658.example>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"convert word-search puzzles and word lists into Palm OS databases
plexary reads a plain-text source holding word-search puzzles (letter
grids with words hidden in them), a list of words each with a short hint,
or both; it checks it line by line, finds every puzzle word in its grid
and writes the Palm OS database a word game loads on the handheld.
plexary-inspect reads such a database back, checks it strictly and shows
its puzzles and words, or writes their answer key and worksheet as web
pages. plexary-generate makes the grids from word lists, each word
readable exactly once.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# What Debian asks of every package beyond the install rules: compressed
# manual pages, a changelog and the copyright file.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_files.cmake)
set(PLEXARY_DEBIAN_DOCS ${PROJECT_SOURCE_DIR}/docs/debian)
set(CPACK_PLEXARY_DEBIAN_DOCS ${PLEXARY_DEBIAN_DOCS})
set(CPACK_PLEXARY_STRIP ${CMAKE_STRIP})
include(CPack)
