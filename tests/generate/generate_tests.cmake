# The tests of plexary-generate join the one test binary; they check what
# it makes with the converter and with plexary-inspect's decoder.
target_link_libraries(plexary_tests PRIVATE plexary_generate_lib)
target_sources(plexary_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/generate_support.cpp)
