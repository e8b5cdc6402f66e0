# Installs the build tree into a fresh prefix, builds examples/hello against it, either with
# CMake (MODE cmake) or with a plain cc and pkg-config (MODE pkg-config), and runs it headless
# with a key script: the ball must stand where the key presses moved it in the screenshot that
# button 1 saved. With CMake, the example's screen test must pass, fail once a tile changes,
# and pass again after its pictures are updated. It and the installed biosrt-demo must find
# the package's window module. Expects BUILD_DIR, EXAMPLE_SOURCE, MODE, CONFIG, GENERATOR,
# C_COMPILER and CXX_COMPILER.

include("${CMAKE_CURRENT_LIST_DIR}/../installed_package.cmake")

function(run_screen_test expected_result)
  execute_process(COMMAND "${CMAKE_CTEST_COMMAND}" --output-on-failure ${config_args}
    WORKING_DIRECTORY "${work}/build" RESULT_VARIABLE result OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if((expected_result EQUAL 0) AND NOT (result EQUAL 0))
    message(FATAL_ERROR "the screen test failed; files kept in ${work}\n${out}\n${err}")
  elseif(NOT (expected_result EQUAL 0) AND result EQUAL 0)
    message(FATAL_ERROR "the screen test passed a changed tile; files kept in ${work}\n${out}")
  endif()
  set(screen_test_out "${out}" PARENT_SCOPE)
endfunction()

# The screen test as the example's user meets it: it passes; a brick tile changed, it fails
# with the pictures that show how; updated, it passes again.
macro(check_screen_test)
  run_screen_test(0)
  file(READ "${work}/source/hello.c" source)
  string(REPLACE "0x80, 0xFF," "0x81, 0xFF," source "${source}")
  file(WRITE "${work}/source/hello.c" "${source}")
  run_step("hello rebuild" "${CMAKE_COMMAND}" --build "${work}/build" ${config_args})
  run_screen_test(1)
  # The failure's pictures and report go to the build tree, none beside the expected ones.
  set(output "${work}/build/biosrt_screens/hello_screens")
  foreach(picture start.diff.png right.actual.png end.diff.png report.html)
    if(NOT EXISTS "${output}/${picture}")
      message(FATAL_ERROR "the failed screen test wrote no ${picture}; files kept in ${work}")
    endif()
  endforeach()
  file(GLOB beside "${work}/source/screens/*.actual.png" "${work}/source/screens/*.diff.png")
  if(beside)
    message(FATAL_ERROR "the failed screen test wrote ${beside} into the source tree")
  endif()
  if(NOT screen_test_out MATCHES "tick 41: \"[^\"]*/right.png\" differs in [0-9]+ pixels")
    message(FATAL_ERROR "no line tells of right.png; files kept in ${work}\n${screen_test_out}")
  endif()
  string(CONCAT report_line "an expect did not pass \\(status 4\\); report: file://${output}/report.html; "
    "all screen tests: file://${work}/build/biosrt_screen_tests.html\n")
  if(NOT screen_test_out MATCHES "${report_line}")
    message(FATAL_ERROR "no line names the report; files kept in ${work}\n${screen_test_out}")
  endif()
  set(ENV{BIOSRT_UPDATE_EXPECTED} 1)
  run_screen_test(0)
  unset(ENV{BIOSRT_UPDATE_EXPECTED})
  run_screen_test(0)
  if(EXISTS "${output}/end.diff.png")
    message(FATAL_ERROR "the updated screen test left end.diff.png; files kept in ${work}")
  endif()
  if(NOT EXISTS "${work}/build/biosrt_screen_tests.html")
    message(FATAL_ERROR "the screen tests' index is missing; files kept in ${work}")
  endif()
endmacro()
install_into_fresh_prefix("hello-${MODE}")
foreach(installed bin/biosrt-demo share/man/man1/biosrt-demo.1 share/man/man3/biosrt.3
    share/doc/biosrt/README.md share/doc/biosrt/biosrt-demo.1 share/doc/biosrt/biosrt.3
    lib/pkgconfig/biosrt.pc lib/biosrt/biosrt-sdl.so)
  if(NOT EXISTS "${prefix}/${installed}")
    message(FATAL_ERROR "the package lacks ${installed}; files kept in ${work}")
  endif()
endforeach()
# The installed README reads whole: every file it links to lies beside it.
file(READ "${prefix}/share/doc/biosrt/README.md" readme)
string(REGEX MATCHALL "\\]\\([^):]+\\)" links "${readme}")
if(NOT links)
  message(FATAL_ERROR "found no links in the installed README; files kept in ${work}")
endif()
# Each link's target alone: a "]" in a CMake list would keep the ";" after it from parting.
string(REPLACE "](" "" links "${links}")
string(REPLACE ")" "" links "${links}")
foreach(target IN LISTS links)
  if(NOT EXISTS "${prefix}/share/doc/biosrt/${target}")
    message(FATAL_ERROR "the installed README links ${target}, which is not installed beside "
      "it; files kept in ${work}")
  endif()
endforeach()

if(MODE STREQUAL "cmake")
  # A copy, so that updating its pictures leaves the example's own alone.
  file(COPY "${EXAMPLE_SOURCE}/" DESTINATION "${work}/source")
  # Only the fresh prefix may provide the package.
  run_step("hello configure" "${CMAKE_COMMAND}" -S "${work}/source" -B "${work}/build"
    -G "${GENERATOR}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
    "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
  run_step("hello build" "${CMAKE_COMMAND}" --build "${work}/build" ${config_args})
  find_program(hello hello PATHS "${work}/build" "${work}/build/${CONFIG}" NO_DEFAULT_PATH
    REQUIRED)
  check_screen_test()
else()
  # What the README shows: cc, the example and pkg-config, nothing else.
  find_program(pkg_config pkg-config)
  if(NOT pkg_config)
    message("pkg-config is not installed: the pkg-config link is not checked")
    file(REMOVE_RECURSE "${work}")
    return()
  endif()
  set(ENV{PKG_CONFIG_PATH} "${prefix}/lib/pkgconfig")
  execute_process(COMMAND "${pkg_config}" --cflags --libs biosrt RESULT_VARIABLE result
    OUTPUT_VARIABLE flags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config --cflags --libs biosrt failed: ${err}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # A PKG_CONFIG_PATH relative to the folder of the build gives the same absolute paths: a
  # relative run path would have the client load libraries from wherever it runs.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env PKG_CONFIG_PATH=prefix/lib/pkgconfig
      "${pkg_config}" --cflags --libs biosrt
    WORKING_DIRECTORY "${work}" RESULT_VARIABLE result OUTPUT_VARIABLE relative_flags
    ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(relative_flags UNIX_COMMAND "${relative_flags}")
  if(NOT result EQUAL 0 OR NOT relative_flags STREQUAL flags)
    message(FATAL_ERROR "with a relative PKG_CONFIG_PATH pkg-config gave \"${relative_flags}\", "
      "not \"${flags}\" ${err}")
  endif()
  foreach(flag IN LISTS flags)
    if(flag MATCHES "^(-I|-L|-Wl,-rpath,)(.*)$" AND NOT CMAKE_MATCH_2 MATCHES "^/")
      message(FATAL_ERROR "pkg-config gave a relative path: ${flag}")
    endif()
  endforeach()
  set(hello "${work}/hello")
  run_step("cc hello.c \$(pkg-config --cflags --libs biosrt)" "${C_COMPILER}" -std=c11 -Wall
    -Wextra -Wpedantic -Werror "${EXAMPLE_SOURCE}/hello.c" ${flags} -o "${hello}")
endif()

# Right for 40 frames from (108, 68), then button 1.
file(WRITE "${work}/run/keys.txt" "1 press d\n41 release d\n45 press space\n46 release space\n")
execute_process(COMMAND "${hello}" --headless --keys keys.txt --frames 60
  WORKING_DIRECTORY "${work}/run" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "hello ended with ${code}; files kept in ${work}\n${out}\n${err}")
endif()
if(NOT out MATCHES "hello: 1 screenshots saved\n$")
  message(FATAL_ERROR "after its run hello said \"${out}\", not that it saved 1 screenshot; "
    "files kept in ${work}")
endif()
# After --help nothing ran: status 0 and no report of a run.
execute_process(COMMAND "${hello}" --help WORKING_DIRECTORY "${work}/run"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0" OR NOT out MATCHES "^Usage: hello " OR out MATCHES "screenshots saved")
  message(FATAL_ERROR "hello --help ended with ${code} and printed:\n${out}\n${err}")
endif()

set(shot "${work}/run/hello.bmp")
if(NOT EXISTS "${shot}")
  message(FATAL_ERROR "hello saved no screenshot; files kept in ${work}")
endif()
file(SIZE "${shot}" size)
if(NOT size EQUAL 96822)
  message(FATAL_ERROR "hello.bmp is ${size} bytes, not 96822; files kept in ${work}")
endif()

# Blue, green, red of picture pixel (x, y); rows are stored bottom row first.
function(pixel x y out)
  math(EXPR offset "54 + ((143 - ${y}) * 224 + ${x}) * 3")
  file(READ "${shot}" bytes OFFSET ${offset} LIMIT 3 HEX)
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()
# The ball's yellow (0FD0h) at pixel (3, 3) of its tile, and sky blue (059Eh) above the wall.
set(yellow "00d0f0")
pixel(151 71 moved)
pixel(111 71 start)
pixel(0 0 sky)
if(NOT moved STREQUAL yellow OR start STREQUAL yellow OR NOT sky STREQUAL "e09050")
  message(FATAL_ERROR "hello.bmp: expected the ball at x 148 (${yellow}), got ${moved} there, "
    "${start} at its start and ${sky} in the sky; files kept in ${work}")
endif()
expect_window_module("${hello}")
expect_no_module_beside("${hello}")
expect_window_module("${prefix}/bin/biosrt-demo")
if(MODE STREQUAL "pkg-config")
  # Moved, the package is found where it lies with --define-prefix, the run path with it.
  file(RENAME "${prefix}" "${work}/moved")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${work}/moved/lib/pkgconfig"
      "${pkg_config}" --define-prefix --cflags --libs biosrt
    RESULT_VARIABLE result OUTPUT_VARIABLE flags ERROR_VARIABLE err
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0 OR NOT flags MATCHES "-Wl,-rpath,${work}/moved/lib/biosrt( |$)")
    message(FATAL_ERROR "pkg-config --define-prefix gave \"${flags}\" for the moved package ${err}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run_step("cc hello.c \$(pkg-config --define-prefix --cflags --libs biosrt)" "${C_COMPILER}"
    -std=c11 "${EXAMPLE_SOURCE}/hello.c" ${flags} -o "${work}/hello-moved")
  expect_window_module("${work}/hello-moved")
  expect_window_module("${work}/moved/bin/biosrt-demo")
endif()
file(REMOVE_RECURSE "${work}")
message(STATUS "hello (${MODE}): built against the installed package, which reads whole; the "
  "ball moved, the screenshot shows it and --help ran nothing; it and the installed "
  "biosrt-demo found the package's window module, hello also with another planted beside it")
if(MODE STREQUAL "pkg-config")
  message(STATUS "hello (pkg-config): the flags hold absolute paths, also for a relative "
    "PKG_CONFIG_PATH; built against the moved package with --define-prefix, it found the "
    "module where the package lies now")
endif()
if(MODE STREQUAL "cmake")
  message(STATUS "hello (cmake): its screen test passed, failed on a changed tile and passed "
    "once updated")
endif()
