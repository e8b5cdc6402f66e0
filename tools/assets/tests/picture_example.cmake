# Installs the build tree into a fresh prefix and builds a copy of examples/picture against it,
# its tiles, palettes and map converted from picture.png by biosrt_add_assets. The screen of a
# headless run must show the picture pixel for pixel through the 12-bit colours; then the copy's
# picture is mirrored, and the rebuild must convert it again and show the mirrored picture.
# Expects BUILD_DIR, EXAMPLE_SOURCE, CHECK (the picture_check program), CONFIG, GENERATOR,
# C_COMPILER and CXX_COMPILER.

include("${CMAKE_CURRENT_LIST_DIR}/../../../tests/installed_package.cmake")
install_into_fresh_prefix("picture")
foreach(installed bin/biosrt-assets share/man/man1/biosrt-assets.1
    share/doc/biosrt/biosrt-assets.1 lib/cmake/biosrt/biosrtAssets.cmake)
  if(NOT EXISTS "${prefix}/${installed}")
    message(FATAL_ERROR "the package lacks ${installed}; files kept in ${work}")
  endif()
endforeach()

file(COPY "${EXAMPLE_SOURCE}/" DESTINATION "${work}/source")
file(MAKE_DIRECTORY "${work}/run")
run_step("picture configure" "${CMAKE_COMMAND}" -S "${work}/source" -B "${work}/build"
  -G "${GENERATOR}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
  "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
  "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)

function(build_and_check picture)
  run_step("picture build" "${CMAKE_COMMAND}" --build "${work}/build" ${config_args})
  find_program(program picture PATHS "${work}/build" "${work}/build/${CONFIG}" NO_DEFAULT_PATH
    NO_CACHE REQUIRED)
  file(REMOVE "${work}/run/screen.png")
  run_step("picture run" "${program}" --headless --frames 3 --screen-png
    "${work}/run/screen.png")
  execute_process(COMMAND "${CHECK}" compare "${picture}" "${work}/run/screen.png"
    RESULT_VARIABLE result OUTPUT_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the picture example's screen: ${out}files kept in ${work}")
  endif()
  message(STATUS "${out}")
endfunction()

build_and_check("${EXAMPLE_SOURCE}/picture.png")
run_step("mirror the picture" "${CHECK}" mirror "${EXAMPLE_SOURCE}/picture.png"
  "${work}/source/picture.png")
build_and_check("${work}/source/picture.png")
file(REMOVE_RECURSE "${work}")
