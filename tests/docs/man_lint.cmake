# cmake -DMANDOC=... -P man_lint.cmake PAGE...: each manual page must pass
# `mandoc -T lint` without a message. The one message allowed is about a
# reference to another page of ours, which mandoc looks for among the
# installed pages and so cannot find before installation.
if(NOT MANDOC)
  message(FATAL_ERROR "mandoc not found: install it (Debian: apt-get install mandoc) and configure again")
endif()
set(faults 0)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE 1 ${last})
  set(page "${CMAKE_ARGV${index}}")
  if(NOT page MATCHES "\\.[1-9]$")
    continue()
  endif()
  execute_process(COMMAND "${MANDOC}" -T lint "${page}"
                  OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(REGEX REPLACE "[^\n]*STYLE: referenced manual not found: Xr plexary[-a-z]* [1-9][^\n]*\n" "" said "${said}")
  if(NOT said STREQUAL "")
    message("${said}")
    math(EXPR faults "${faults} + 1")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults} manual page(s) not lint-clean")
endif()
