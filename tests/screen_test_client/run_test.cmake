# Installs the build tree into a fresh prefix, builds the client project beside this script
# against it and runs its screen tests with CTest as a team would: an expect passes where
# only the corner it leaves out changed and fails where a pixel outside it changed; the
# failure's pictures and report land in the build tree, the failure line names them and
# CTest's JUnit output carries it; a script without an end fails at once with the line that
# says what to add; the index lists every screen test. The failed report is kept as
# REPORT_COPY for a browser to open. Expects BUILD_DIR, CLIENT_SOURCE, REPORT_COPY, CONFIG,
# GENERATOR, C_COMPILER and CXX_COMPILER.

include("${CMAKE_CURRENT_LIST_DIR}/../installed_package.cmake")
file(REMOVE "${REPORT_COPY}")
install_into_fresh_prefix(screen-tests)
file(COPY "${CLIENT_SOURCE}/" DESTINATION "${work}/source")
set(build "${work}/build")
run_step("client configure" "${CMAKE_COMMAND}" -S "${work}/source" -B "${build}"
  -G "${GENERATOR}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
  "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
  "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
run_step("client build" "${CMAKE_COMMAND}" --build "${build}" ${config_args})

# ctest -R with the test's name and NAME=VALUE words for its environment; sets ctest_out and
# ctest_milliseconds, and writes CTest's JUnit output into junit.xml.
function(run_ctest name expected_result)
  string(TIMESTAMP start "%s.%f")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${ARGN}
      "${CMAKE_CTEST_COMMAND}" --output-on-failure ${config_args} -R "^${name}$"
      --output-junit "${build}/junit.xml"
    WORKING_DIRECTORY "${build}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(TIMESTAMP stop "%s.%f")
  # Seconds and six digits of microseconds, run together.
  string(REPLACE "." "" start "${start}")
  string(REPLACE "." "" stop "${stop}")
  math(EXPR milliseconds "(${stop} - ${start}) / 1000")
  if((expected_result EQUAL 0) AND NOT (result EQUAL 0))
    message(FATAL_ERROR "${name} (${ARGN}) failed; files kept in ${work}\n${out}\n${err}")
  elseif(NOT (expected_result EQUAL 0) AND result EQUAL 0)
    message(FATAL_ERROR "${name} (${ARGN}) passed; files kept in ${work}\n${out}")
  endif()
  set(ctest_out "${out}${err}" PARENT_SCOPE)
  set(ctest_milliseconds ${milliseconds} PARENT_SCOPE)
endfunction()

function(expect_in text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}; files kept in ${work}\n${text}")
  endif()
endfunction()

# The time limits the tests were given.
execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --show-only=json-v1 ${config_args}
  WORKING_DIRECTORY "${build}" OUTPUT_VARIABLE listing RESULT_VARIABLE result)
string(JSON count LENGTH "${listing}" tests)
math(EXPR last "${count} - 1")
set(timeouts "")
foreach(i RANGE ${last})
  string(JSON name GET "${listing}" tests ${i} name)
  string(JSON properties GET "${listing}" tests ${i} properties)
  string(JSON property_count LENGTH "${properties}")
  math(EXPR last_property "${property_count} - 1")
  foreach(j RANGE ${last_property})
    string(JSON property GET "${properties}" ${j} name)
    if(property STREQUAL "TIMEOUT")
      string(JSON value GET "${properties}" ${j} value)
      string(APPEND timeouts "${name}=${value} ")
    endif()
  endforeach()
endforeach()
if(NOT timeouts STREQUAL "corner_screens=60.0 whole_screens=60.0 endless_screens=20.0 ")
  message(FATAL_ERROR "the screen tests' time limits are ${timeouts}, not 60, 60 and 20")
endif()

# The expected picture, written once and then passing.
run_ctest(corner_screens 0 BIOSRT_UPDATE_EXPECTED=1)
if(NOT EXISTS "${work}/source/screens/corner.png")
  message(FATAL_ERROR "the update wrote no corner.png; files kept in ${work}")
endif()
run_ctest(corner_screens 0)
run_ctest(whole_screens 0)

# Another time in the corner: only the expect that leaves the corner out passes.
run_ctest(corner_screens 0 SCREEN_CORNER=23:59)
run_ctest(whole_screens 1 SCREEN_CORNER=23:59)
expect_in("${ctest_out}" "tick 3: \"[^\"]*/corner.png\" differs in [0-9]+ pixels"
  "the whole screen's failure names no differing pixels")

# A pixel outside the corner: the masked expect fails too, with its pictures and report in
# the build tree and none beside the expected picture.
run_ctest(corner_screens 1 SCREEN_CORNER=23:59 SCREEN_ELSEWHERE=1)
set(output "${build}/biosrt_screens/corner_screens")
foreach(made corner.actual.png corner.diff.png report.html)
  if(NOT EXISTS "${output}/${made}")
    message(FATAL_ERROR "the failed screen test left no ${made} in ${output}; files kept in ${work}")
  endif()
endforeach()
file(GLOB beside "${work}/source/screens/*.actual.png" "${work}/source/screens/*.diff.png")
if(beside)
  message(FATAL_ERROR "the failed screen test wrote ${beside} into the source tree")
endif()
string(CONCAT line "corner: an expect did not pass \\(status 4\\); report: "
  "file://${output}/report.html; all screen tests: file://${build}/biosrt_screen_tests.html")
expect_in("${ctest_out}" "${line}" "no failure line names the report and the index")
file(READ "${build}/junit.xml" junit)
expect_in("${junit}" "${line}" "CTest's JUnit output lacks the failure line")
file(READ "${output}/report.html" report)
expect_in("${report}" "1 expect: 0 passed, 1 failed\\." "the report does not tell of the failure")
get_filename_component(copy_folder "${REPORT_COPY}" DIRECTORY)
file(MAKE_DIRECTORY "${copy_folder}")
file(COPY_FILE "${output}/report.html" "${REPORT_COPY}")
run_ctest(whole_screens 0)

# No end: refused before the program starts, long before its time limit.
run_ctest(endless_screens 1)
string(CONCAT refusal "corner: the key script \"[^\"]*/screens/endless.txt\" has no end event and "
  "no --frames N limits the run, which would go on until the test's time runs out: add a line "
  "\"3 end\" after its last event")
expect_in("${ctest_out}" "${refusal}" "the endless script was not refused with its line")
if(ctest_milliseconds GREATER 5000)
  message(FATAL_ERROR "the endless script took ${ctest_milliseconds} ms to fail")
endif()

# The index: every screen test with its last result, linked to its report.
file(READ "${build}/biosrt_screen_tests.html" index)
expect_in("${index}" "3 screen tests: 1 passed, 2 failed\\." "the index's count is wrong")
expect_in("${index}"
  "<a href=\"biosrt_screens/corner_screens/report.html\">corner_screens</a></td><td class=\"failed\">"
  "the index does not link the failed test's report")
expect_in("${index}" "whole_screens</a></td><td class=\"passed\">"
  "the index does not show the test that passed last")
if(index MATCHES "<script")
  message(FATAL_ERROR "the index holds a script")
endif()

file(REMOVE_RECURSE "${work}")
message(STATUS "screen tests: the corner left out passed a changed corner and failed a pixel "
  "outside it, with pictures, report and index in the build tree, named by the failure line "
  "(also in JUnit); the endless script failed in ${ctest_milliseconds} ms with its line")
