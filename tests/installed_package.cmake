# What the tests of the installed package share: a step that must succeed, and the build tree
# installed into a fresh prefix in a temporary folder. Expects BUILD_DIR and CONFIG.

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}); files kept in ${work}\n${out}\n${err}")
  endif()
endfunction()

# Sets work (the temporary folder, kept for a look when a step fails), prefix (the package in
# it) and config_args (for cmake --build and --install).
macro(install_into_fresh_prefix tag)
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
  set(prefix "${work}/prefix")
  run_step("install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
    ${config_args})
endmacro()

# A window wanted where no display is: the window module says so, which it can only when the
# program found it in the package (a client has no other way to it).
function(expect_window_module program)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
      --unset=SDL_VIDEODRIVER --unset=BIOSRT_WINDOW_MODULE --unset=LD_LIBRARY_PATH "${program}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "1" OR NOT err MATCHES ": cannot open a window: no display: ")
    message(FATAL_ERROR "${program} with a window wanted: exit code ${code}, expected 1 and the "
      "window module's no-display line; files kept in ${work}\n${out}\n${err}")
  endif()
endfunction()
