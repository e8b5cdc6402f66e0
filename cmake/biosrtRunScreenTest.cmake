# Runs one screen test of biosrt_add_screen_test: the command after "--", with
# --update-expected when BIOSRT_UPDATE is on or BIOSRT_UPDATE_EXPECTED is set in the
# environment; fails with the command's status.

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

if(BIOSRT_UPDATE OR "$ENV{BIOSRT_UPDATE_EXPECTED}")
  list(APPEND command --update-expected)
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  list(GET command 0 program)
  if(status STREQUAL "4")
    message(FATAL_ERROR "${program}: an expect did not pass (status 4); the .actual.png and "
      ".diff.png files beside the expected pictures show how")
  endif()
  message(FATAL_ERROR "${program} ended with status ${status}")
endif()
