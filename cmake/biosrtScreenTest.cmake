# biosrt_add_screen_test(NAME name TARGET client KEYS script.txt [ARGS ...])
#
# A CTest test that runs the client headless with the key script (KEYS relative to the
# current source folder) and the host options ARGS, in the current binary folder, and fails
# when the client's status is not 0: an expect that did not pass among other things. The
# script's expected pictures lie beside it. With -DBIOSRT_UPDATE_EXPECTED=ON, or
# BIOSRT_UPDATE_EXPECTED=1 in the environment of ctest, the expects write their pictures
# instead.

set(_BIOSRT_SCREEN_TEST_RUNNER "${CMAKE_CURRENT_LIST_DIR}/biosrtRunScreenTest.cmake")
option(BIOSRT_UPDATE_EXPECTED "biosrt screen tests write their expected pictures" OFF)

function(biosrt_add_screen_test)
  cmake_parse_arguments(PARSE_ARGV 0 _biosrt "" "NAME;TARGET;KEYS" "ARGS")
  foreach(required NAME TARGET KEYS)
    if(NOT _biosrt_${required})
      message(FATAL_ERROR "biosrt_add_screen_test needs ${required}")
    endif()
  endforeach()
  if(_biosrt_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "biosrt_add_screen_test: unknown arguments ${_biosrt_UNPARSED_ARGUMENTS}")
  endif()
  cmake_path(ABSOLUTE_PATH _biosrt_KEYS BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    OUTPUT_VARIABLE keys)
  set(update OFF)
  if(BIOSRT_UPDATE_EXPECTED)
    set(update ON)
  endif()
  add_test(NAME ${_biosrt_NAME}
    COMMAND "${CMAKE_COMMAND}" -DBIOSRT_UPDATE=${update} -P "${_BIOSRT_SCREEN_TEST_RUNNER}"
      -- $<TARGET_FILE:${_biosrt_TARGET}> --headless --keys "${keys}" ${_biosrt_ARGS}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()
