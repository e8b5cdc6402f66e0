# Runs one screen test of biosrt_add_screen_test: the command after "--", with
# --update-expected when BIOSRT_UPDATE is on or BIOSRT_UPDATE_EXPECTED is set in the
# environment; fails with the command's status, naming the report of the run's expects.
# BIOSRT_TEST is the test's name, BIOSRT_OUTPUT the folder of its pictures and report, where
# its result is left for the index of biosrt_screen_test_report, BIOSRT_INDEX, which is
# written when its list of tests, BIOSRT_INDEX_LIST, is there.

set(command)
set(after_dashes OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(after_dashes)
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif(CMAKE_ARGV${i} STREQUAL "--")
    set(after_dashes ON)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "no command to run after --")
endif()

set(report "${BIOSRT_OUTPUT}/report.html")
set(result "${BIOSRT_OUTPUT}/result.txt")
# A report of an earlier run would pass for this one's; a run that never ends (its time runs
# out) leaves the result that says so.
file(REMOVE "${report}")
file(WRITE "${result}" "failed\ndid not end: its time ran out, or it was stopped\n")

if(BIOSRT_UPDATE OR "$ENV{BIOSRT_UPDATE_EXPECTED}")
  list(APPEND command --update-expected)
endif()
# The program refuses a script that would never end, and names the update of this test.
set(ENV{BIOSRT_SCREEN_TEST} "${BIOSRT_TEST}")
execute_process(COMMAND ${command} RESULT_VARIABLE status)

list(GET command 0 program)
get_filename_component(program "${program}" NAME)
if(status STREQUAL "0")
  file(WRITE "${result}" "passed\n")
  return()
endif()
if(status STREQUAL "4")
  set(line "${program}: an expect did not pass (status 4)")
else()
  set(line "${program} ended with status ${status}")
endif()
if(EXISTS "${report}")
  string(APPEND line "; report: file://${report}")
endif()
if(EXISTS "${BIOSRT_INDEX_LIST}")
  string(APPEND line "; all screen tests: file://${BIOSRT_INDEX}")
endif()
file(WRITE "${result}" "failed\n${line}\n")
# A leading blank keeps CMake from breaking the line, so the addresses stay whole.
message(FATAL_ERROR " ${line}")
