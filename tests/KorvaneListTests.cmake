# Lists the cases of the GoogleTest program PROGRAM (those FILTER leaves, if given) into OUTPUT as
# ctest cases: one case a GoogleTest case, run in WORKING_DIR under the case runner RUNNER, judged
# by the runner's exit code (77: skipped by the case itself). Run after each build of the program.
set(arguments --gtest_list_tests)
if(FILTER)
  list(APPEND arguments "--gtest_filter=${FILTER}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${PROGRAM}" ${arguments}
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 60
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} did not list its cases (${result}):\n${listing}\n${errors}")
endif()

# The listing: a suite's name on a line of its own ending in ".", then its cases, indented; a
# parameterised suite or case may carry a comment after "#", its parameter, which is no part of
# the name.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(names "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" name)
  if(name STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^ ")
    set(suite "${name}")
    continue()
  endif()
  set(test "${suite}${name}")
  if(test MATCHES "(^|\\.)DISABLED_")
    continue()
  endif()
  string(APPEND script
    "add_test([==[${test}]==] [==[${RUNNER}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${test}]==])\n"
    "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
    " ENVIRONMENT QT_QPA_PLATFORM=offscreen SKIP_RETURN_CODE 77)\n")
endforeach()
file(WRITE "${OUTPUT}" "${script}")
