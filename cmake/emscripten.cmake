# The WebAssembly build (Debian's emscripten, through its toolchain file):
# the same sources as the programs, with what that toolchain needs.
#
# - Exceptions are off by default there, so catch blocks would vanish and a
#   failure of the machine would end the caller with a bare number. Wasm's
#   own exceptions cost less than the JavaScript-based ones (about 19 % in
#   size and 35 % in time on the bench's sources).
# - SSE2 intrinsics map to wasm SIMD: the search runs 1.0-1.6x as fast
#   as the scalar one.
# - No code asks a type of an object at run time (no dynamic_cast or
#   typeid): without RTTI the module is 1 % smaller; the exceptions'
#   types are still known to their catch blocks.
# - Its C++ library lacks std::make_unique_for_overwrite: a header adds it.
add_compile_options(-fwasm-exceptions -fno-rtti -msimd128 -msse2
                    "SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/memory_compat.h")
add_link_options(-fwasm-exceptions)

# The programs themselves are no part of the browser build: the module
# (web/) runs their cores. They are still defined, since the tests name
# them, but built only when a test needs them and never installed.
function(plexary_install_program name)
  set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
endfunction()

# The linker runs JavaScript helpers that need modules Debian keeps in
# /usr/share/nodejs. Debian's own Node looks there; other builds of Node
# (NodeSource's, say) do not without NODE_PATH.
if(EXISTS /usr/share/nodejs)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK
               "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()
