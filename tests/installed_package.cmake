# What the tests of the installed package and of a client beside biosrt share: a step that must
# succeed, a temporary folder, the build tree installed into a fresh prefix in it (which
# expects BUILD_DIR), and the window module a client finds. Expects CONFIG.

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}); files kept in ${work}\n${out}\n${err}")
  endif()
endfunction()

# Sets work (the temporary folder, kept for a look when a step fails) and config_args (for
# cmake --build and --install).
macro(make_work_folder tag)
  if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
    set(temp_root "$ENV{TMPDIR}")
  else()
    set(temp_root "/tmp")
  endif()
  execute_process(COMMAND mktemp -d "${temp_root}/biosrt-${tag}.XXXXXX"
    RESULT_VARIABLE result OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot make a temporary directory in ${temp_root}")
  endif()
  set(config_args)
  if(CONFIG)
    set(config_args --config "${CONFIG}")
  endif()
endmacro()

# Sets work and config_args as make_work_folder does, and prefix (the package in work).
macro(install_into_fresh_prefix tag)
  make_work_folder(${tag})
  set(prefix "${work}/prefix")
  run_step("install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
    ${config_args})
endmacro()

# A window wanted where no display is: the window module says so, which it can only when the
# program found it (in the package, or in the build that made the client).
function(expect_window_module program)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
      --unset=SDL_VIDEODRIVER --unset=BIOSRT_WINDOW_MODULE --unset=LD_LIBRARY_PATH "${program}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "1" OR NOT err MATCHES ": cannot open a window: no display: ")
    message(FATAL_ERROR "${program} with a window wanted: exit code ${code}, expected 1 and the "
      "window module's no-display line; files kept in ${work}\n${out}\n${err}")
  endif()
endfunction()

# A client never loads a module from beside itself, where whoever may write its folder could
# plant one: with a library that is no module in the folders the package's own programs look
# in (those within the test's folder), it still finds the package's.
function(expect_no_module_beside program)
  get_filename_component(folder "${program}" DIRECTORY)
  set(planted "")
  foreach(beside "${folder}/modules" "${folder}/../lib/biosrt")
    get_filename_component(beside "${beside}" ABSOLUTE)
    string(FIND "${beside}/" "${work}/" within)
    if(within EQUAL 0 AND NOT EXISTS "${beside}/biosrt-sdl.so")
      file(WRITE "${beside}/biosrt-sdl.so" "planted, not a module")
      list(APPEND planted "${beside}/biosrt-sdl.so")
    endif()
  endforeach()
  if(NOT planted)
    message(FATAL_ERROR "no folder beside ${program} to plant a module in")
  endif()
  expect_window_module("${program}")
  file(REMOVE ${planted})
endfunction()
