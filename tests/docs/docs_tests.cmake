# The manual pages, the bash completion and the install rules: checked by
# scripts, not by the test binary. POSIX only, as is what they check.
find_program(PLEXARY_MANDOC mandoc)
file(GLOB plexary_manual_pages ${PROJECT_SOURCE_DIR}/docs/man/*.[1-9])
add_test(NAME ManPages.LintClean
  COMMAND ${CMAKE_COMMAND} -DMANDOC=${PLEXARY_MANDOC}
          -P ${CMAKE_CURRENT_LIST_DIR}/man_lint.cmake ${plexary_manual_pages})

# plexary_test_options(PROGRAM [README]): its --help, manual page and
# completion agree on the options.
function(plexary_test_options program)
  add_test(NAME ManPages.OptionsAgree.${program}
    COMMAND perl ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/options_agree.pl
            $<TARGET_FILE:${program}> ${PROJECT_SOURCE_DIR}/docs/man/${program}.1
            ${PROJECT_SOURCE_DIR}/docs/completion/${program} ${ARGN})
endfunction()
plexary_test_options(plexary ${PROJECT_SOURCE_DIR}/README.md)
plexary_test_options(plexary-inspect)

add_test(NAME Install.Tree
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
          -DPREFIX=${PROJECT_BINARY_DIR}/install-tree-test
          -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/install_tree.txt
          -P ${CMAKE_CURRENT_LIST_DIR}/install_tree.cmake)
