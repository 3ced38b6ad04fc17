# The cases of a GoogleTest program as ctest cases, each judged by its program's exit code alone
# (support/TestVerdict.h): 0 passed, 77 skipped by the case itself, anything else failed.
#
# The cases are listed after each build of the program, as GoogleTest's own discovery lists
# them, but without its skip rule: that rule takes a case for skipped whenever its output holds
# GoogleTest's skip marker, whatever its exit code, and a case that fails while it prints the
# output of a child copy holds the child's markers.
#
#   korvane_discover_tests(<target> [TEST_FILTER <GoogleTest filter>])
set(KORVANE_LIST_TESTS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/KorvaneListTests.cmake")

function(korvane_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_FILTER" "")
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_cases.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
            -D "PROGRAM=$<TARGET_FILE:${target}>"
            -D "FILTER=${arg_TEST_FILTER}"
            -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "OUTPUT=${tests_file}"
            -P "${KORVANE_LIST_TESTS_SCRIPT}"
    VERBATIM)
  file(WRITE "${include_file}"
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
