# Installs the build tree into a fresh prefix, builds the C client against it and runs the
# client headless once for each way out, and once with a window wanted. Expects BUILD_DIR, CLIENT_SOURCE, CONFIG, GENERATOR,
# C_COMPILER and CXX_COMPILER.

include("${CMAKE_CURRENT_LIST_DIR}/../installed_package.cmake")
install_into_fresh_prefix(installed-client)

# Only the fresh prefix may provide the package.
run_step("client configure" "${CMAKE_COMMAND}" -S "${CLIENT_SOURCE}" -B "${work}/build"
  -G "${GENERATOR}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
  "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
  "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
file(STRINGS "${work}/build/CMakeCache.txt" found REGEX "^biosrt_DIR:")
if(NOT found STREQUAL "biosrt_DIR:PATH=${prefix}/lib/cmake/biosrt")
  message(FATAL_ERROR "the client found another package: ${found}")
endif()
run_step("client build" "${CMAKE_COMMAND}" --build "${work}/build" ${config_args})

find_program(client installed_client
  PATHS "${work}/build" "${work}/build/${CONFIG}" NO_DEFAULT_PATH REQUIRED)
file(WRITE "${work}/run/keys.txt" "10 press space\n14 release space\n")

# Way out, and what the text console shows after the client's own line.
set(ways return exit fatal unsupported)
set(text_return "")
set(text_exit "")
set(text_fatal "GAME OVER")
set(text_unsupported "UNSUPPORTED BIOS:SYS_SWAP")

set(failed "")
foreach(way IN LISTS ways)
  execute_process(COMMAND "${client}" --headless --frames 600 --keys keys.txt
      "--clock=2024-06-15 12:00:00.00" ${way}
    WORKING_DIRECTORY "${work}/run"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(expected "entries ok\n${text_${way}}")
  if(NOT code STREQUAL "0" OR NOT out STREQUAL expected OR NOT err STREQUAL "")
    string(APPEND failed "\n--- ${way}: exit code ${code}\nstdout:\n${out}\nstderr:\n${err}\n"
      "expected stdout:\n${expected}\n")
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "the installed client failed; files kept in ${work}${failed}")
endif()
expect_window_module("${client}")
expect_no_module_beside("${client}")
file(REMOVE_RECURSE "${work}")
message(STATUS "installed client: every way out ended with exit code 0 and its text; it found "
  "the package's window module, also with another planted beside it")
