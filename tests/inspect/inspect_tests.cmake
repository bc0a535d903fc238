# The tests of plexary-inspect join the one test binary; they decode with
# its library, which is independent of the writer, and run the built tool.
target_link_libraries(plexary_tests PRIVATE plexary_inspect_lib)
target_sources(plexary_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/inspect_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/html_dom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_round_trip.cpp)
if(NOT WIN32 AND NOT EMSCRIPTEN)
  target_sources(plexary_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/inspect_run_posix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/browser_support_posix.cpp)
endif()
target_compile_definitions(plexary_tests PRIVATE
  PLEXARY_INSPECT_BINARY="$<TARGET_FILE:plexary-inspect>"
  PLEXARY_BUILD_DIR="${PROJECT_BINARY_DIR}")
add_dependencies(plexary_tests plexary-inspect)
