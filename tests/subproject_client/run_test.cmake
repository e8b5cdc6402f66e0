# Builds a client of a project that adds biosrt with add_subdirectory, asking for the client's
# target alone: the window module must be built with it, and the client must find it. Expects
# SOURCE_DIR (biosrt's), CLIENT_SOURCE, CONFIG, GENERATOR, C_COMPILER and CXX_COMPILER.

include("${CMAKE_CURRENT_LIST_DIR}/../installed_package.cmake")
make_work_folder(subproject-client)

run_step("client configure" "${CMAKE_COMMAND}" -S "${CLIENT_SOURCE}" -B "${work}/build"
  -G "${GENERATOR}" "-DCMAKE_BUILD_TYPE=${CONFIG}" "-DBIOSRT_SOURCE=${SOURCE_DIR}"
  "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
run_step("client build" "${CMAKE_COMMAND}" --build "${work}/build" --target subproject_client
  ${config_args})
find_program(client subproject_client
  PATHS "${work}/build" "${work}/build/${CONFIG}" NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND "${client}" --headless --frames 1 RESULT_VARIABLE code
  ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "the client's headless run ended with ${code}; files kept in ${work}\n${err}")
endif()
expect_window_module("${client}")
expect_no_module_beside("${client}")
file(REMOVE_RECURSE "${work}")
message(STATUS "subproject client: built alone, it came with the window module and found it")
