# The cases of a GoogleTest program as ctest cases, each judged by the way its program ended
# (support/TestVerdict.h, support/runner/CaseRunner.cpp): an exit code of 0 passed, 77 skipped by
# the case itself; any other code, a crash, a timeout, or a program that ended before its cases
# did failed.
#
# The cases are listed after each build of the program, as GoogleTest's own discovery lists
# them, but without its skip rule: that rule takes a case for skipped whenever its output holds
# GoogleTest's skip marker, whatever its exit code, and a case that fails while it prints the
# output of a child copy holds the child's markers.
#
#   korvane_discover_tests(<target> [TEST_FILTER <GoogleTest filter>])
set(KORVANE_LIST_TESTS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/KorvaneListTests.cmake")

# Each case runs under the runner, which tells a program that ended early from one that passed.
if(NOT TARGET korvane_case_runner)
  add_executable(korvane_case_runner "${CMAKE_CURRENT_LIST_DIR}/support/runner/CaseRunner.cpp")
  target_include_directories(korvane_case_runner PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
endif()

function(korvane_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_FILTER" "")
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_cases.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_dependencies(${target} korvane_case_runner)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
            -D "PROGRAM=$<TARGET_FILE:${target}>"
            -D "RUNNER=$<TARGET_FILE:korvane_case_runner>"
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
