# biosrt_add_screen_test(NAME name TARGET client KEYS script.txt [TIMEOUT seconds] [ARGS ...])
#
# A CTest test that runs the client headless with the key script (KEYS relative to the
# current source folder) and the host options ARGS, in the current binary folder, and fails
# when the client's status is not 0: an expect that did not pass among other things. The
# script's expected pictures lie beside it; a failure's pictures and the report of the run's
# expects go to biosrt_screens/NAME/ in the current binary folder. The test fails after
# TIMEOUT seconds (default 60), and at once when the script has no end event and ARGS no
# --frames. With -DBIOSRT_UPDATE_EXPECTED=ON, or BIOSRT_UPDATE_EXPECTED=1 in the environment
# of ctest, the expects write their pictures instead.
#
# biosrt_screen_test_report()
#
# Adds a test that runs after the screen tests of the build folder (ctest runs it with any of
# them) and writes biosrt_screen_tests.html in the top binary folder: every screen test with
# its last result and a link to its report.

set(_BIOSRT_SCREEN_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/biosrtRunScreenTest.cmake")
set(_BIOSRT_SCREEN_TEST_INDEX "${CMAKE_CURRENT_LIST_DIR}/biosrtScreenTestIndex.cmake")
option(BIOSRT_UPDATE_EXPECTED "biosrt screen tests write their expected pictures" OFF)
# The list of screen tests that the index is written from, made anew by
# biosrt_screen_test_report at the end of each configure that calls it.
set(_BIOSRT_SCREEN_TEST_LIST "${CMAKE_BINARY_DIR}/biosrt_screens.cmake")
set(_BIOSRT_SCREEN_TEST_INDEX_PAGE "${CMAKE_BINARY_DIR}/biosrt_screen_tests.html")
get_property(_biosrt_configured GLOBAL PROPERTY BIOSRT_SCREEN_TEST_LIST_CLEARED)
if(NOT _biosrt_configured)
  file(REMOVE "${_BIOSRT_SCREEN_TEST_LIST}")
  set_property(GLOBAL PROPERTY BIOSRT_SCREEN_TEST_LIST_CLEARED ON)
endif()
unset(_biosrt_configured)

function(biosrt_add_screen_test)
  cmake_parse_arguments(PARSE_ARGV 0 _biosrt "" "NAME;TARGET;KEYS;TIMEOUT" "ARGS")
  foreach(required NAME TARGET KEYS)
    if(NOT _biosrt_${required})
      message(FATAL_ERROR "biosrt_add_screen_test needs ${required}")
    endif()
  endforeach()
  if(_biosrt_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "biosrt_add_screen_test: unknown arguments ${_biosrt_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT DEFINED _biosrt_TIMEOUT)
    set(_biosrt_TIMEOUT 60)
  elseif(NOT _biosrt_TIMEOUT MATCHES "^[0-9]+$" OR _biosrt_TIMEOUT EQUAL 0)
    message(FATAL_ERROR "biosrt_add_screen_test: TIMEOUT ${_biosrt_TIMEOUT} is not a whole "
      "number of seconds, 1 or more")
  endif()
  cmake_path(ABSOLUTE_PATH _biosrt_KEYS BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    OUTPUT_VARIABLE keys)
  set(update OFF)
  if(BIOSRT_UPDATE_EXPECTED)
    set(update ON)
  endif()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/biosrt_screens/${_biosrt_NAME}")
  add_test(NAME ${_biosrt_NAME}
    COMMAND "${CMAKE_COMMAND}" -DBIOSRT_UPDATE=${update} "-DBIOSRT_TEST=${_biosrt_NAME}"
      "-DBIOSRT_OUTPUT=${output}" "-DBIOSRT_INDEX_LIST=${_BIOSRT_SCREEN_TEST_LIST}"
      "-DBIOSRT_INDEX=${_BIOSRT_SCREEN_TEST_INDEX_PAGE}" -P "${_BIOSRT_SCREEN_TEST_RUNNER}"
      -- $<TARGET_FILE:${_biosrt_TARGET}> --headless --keys "${keys}"
      --expect-output "${output}" --expect-report "${output}/report.html" ${_biosrt_ARGS}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
  # The index of biosrt_screen_test_report runs after the screen tests that ran.
  set_tests_properties(${_biosrt_NAME} PROPERTIES TIMEOUT ${_biosrt_TIMEOUT}
    FIXTURES_REQUIRED biosrt_screen_tests)
  set_property(GLOBAL APPEND PROPERTY BIOSRT_SCREEN_TESTS "${_biosrt_NAME}")
  set_property(GLOBAL APPEND PROPERTY BIOSRT_SCREEN_TEST_OUTPUTS "${output}")
endfunction()

function(biosrt_screen_test_report)
  if(ARGN)
    message(FATAL_ERROR "biosrt_screen_test_report takes no arguments: ${ARGN}")
  endif()
  get_property(added GLOBAL PROPERTY BIOSRT_SCREEN_TEST_REPORT)
  if(added)
    message(FATAL_ERROR "biosrt_screen_test_report is called once a build")
  endif()
  set_property(GLOBAL PROPERTY BIOSRT_SCREEN_TEST_REPORT ON)
  # Once the whole project is read, so that it lists the screen tests added after this call.
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _biosrt_screen_test_index
    "${_BIOSRT_SCREEN_TEST_INDEX}" "${_BIOSRT_SCREEN_TEST_LIST}" "${_BIOSRT_SCREEN_TEST_INDEX_PAGE}")
endfunction()

function(_biosrt_screen_test_index writer list page)
  get_property(names GLOBAL PROPERTY BIOSRT_SCREEN_TESTS)
  get_property(outputs GLOBAL PROPERTY BIOSRT_SCREEN_TEST_OUTPUTS)
  set(text "# The screen tests of this build folder, for biosrt_screen_tests.html.\n")
  string(APPEND text "set(names \"${names}\")\nset(outputs \"${outputs}\")\n")
  file(WRITE "${list}" "${text}")
  add_test(NAME biosrt_screen_test_report
    COMMAND "${CMAKE_COMMAND}" "-DBIOSRT_LIST=${list}" "-DBIOSRT_INDEX=${page}"
      -P "${writer}")
  set_tests_properties(biosrt_screen_test_report PROPERTIES FIXTURES_CLEANUP biosrt_screen_tests)
endfunction()
