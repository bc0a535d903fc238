# The manual pages, the bash completion and the install rules: checked by
# scripts, not by the test binary. POSIX only, as is what they check.
find_program(PLEXARY_MANDOC mandoc)
file(GLOB plexary_manual_pages ${PROJECT_SOURCE_DIR}/docs/man/*.[1-9])
add_test(NAME ManPages.LintClean
  COMMAND ${CMAKE_COMMAND} -DMANDOC=${PLEXARY_MANDOC}
          -P ${CMAKE_CURRENT_LIST_DIR}/man_lint.cmake ${plexary_manual_pages})

# Each program's --help, manual page and completion agree on the options;
# plexary's also with the option table of the README.
file(GLOB plexary_program_pages RELATIVE ${PROJECT_SOURCE_DIR}/docs/man
     ${PROJECT_SOURCE_DIR}/docs/man/*.1)
foreach(page IN LISTS plexary_program_pages)
  string(REGEX REPLACE "\\.1$" "" program ${page})
  set(readme)
  if(program STREQUAL "plexary")
    set(readme ${PROJECT_SOURCE_DIR}/README.md)
  endif()
  add_test(NAME ManPages.OptionsAgree.${program}
    COMMAND perl ${CMAKE_CURRENT_LIST_DIR}/options_agree.pl
            $<TARGET_FILE:${program}> ${PROJECT_SOURCE_DIR}/docs/man/${page}
            ${PROJECT_SOURCE_DIR}/docs/completion/${program} ${readme})
endforeach()

add_test(NAME Install.Tree
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
          -DPREFIX=${PROJECT_BINARY_DIR}/install-tree-test
          -DEXPECTED=${CMAKE_CURRENT_LIST_DIR}/install_tree.txt
          -DDOC_DIR=${CMAKE_INSTALL_FULL_DOCDIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/install_tree.cmake)

set_tests_properties(ManPages.LintClean Install.Tree PROPERTIES LABELS docs)
foreach(page IN LISTS plexary_program_pages)
  string(REGEX REPLACE "\\.1$" "" program ${page})
  set_tests_properties(ManPages.OptionsAgree.${program} PROPERTIES LABELS docs)
endforeach()
