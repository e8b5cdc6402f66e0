# biosrt_add_assets: pictures converted by biosrt-assets at build time into a header that a
# target's sources include; a changed picture, manifest or converter converts again.
#
#   biosrt_add_assets(TARGET target NAME name MODE tiles|map|sprites|font
#                     [INPUT picture.png] [FORMAT 4bpp-packed] [OPTIONS option...])
#   biosrt_add_assets(TARGET target MANIFEST game.assets [NAME name]
#                     [FORMAT 4bpp-packed] [OPTIONS option...])
#
# The header is NAME.h, made in the build folder and put on the target's include path; its
# arrays are name_tiles, name_palettes, ... (biosrt-assets(1)). With MANIFEST, every asset the
# manifest lists goes into it through biosrt-assets build, NAME by default the manifest's name;
# OPTIONS are then the build's. INPUT and MANIFEST are relative to the calling
# CMakeLists.txt's folder; the font takes no INPUT. The converter says which files it read, so
# that a change to any of them (a manifest's pictures, a Tiled map's tile set) converts again.
function(biosrt_add_assets)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;NAME;MODE;INPUT;FORMAT;MANIFEST" "OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "biosrt_add_assets: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(arg_MANIFEST)
    if(arg_MODE OR arg_INPUT)
      message(FATAL_ERROR "biosrt_add_assets: MANIFEST takes no MODE or INPUT; its lines say them")
    endif()
    if(NOT arg_NAME)
      get_filename_component(arg_NAME "${arg_MANIFEST}" NAME_WE)
      string(MAKE_C_IDENTIFIER "${arg_NAME}" arg_NAME)
    endif()
    set(required TARGET)
  else()
    set(required TARGET NAME MODE)
  endif()
  foreach(argument ${required})
    if(NOT arg_${argument})
      message(FATAL_ERROR "biosrt_add_assets: ${argument} is missing")
    endif()
  endforeach()
  if(NOT arg_MANIFEST AND NOT arg_MODE STREQUAL "font" AND NOT arg_INPUT)
    message(FATAL_ERROR "biosrt_add_assets: MODE ${arg_MODE} needs an INPUT picture")
  endif()
  # The installed package's converter, the one of the build tree it comes from, or for a page
  # (whose package has none) the host's, found on PATH.
  if(TARGET biosrt::biosrt-assets)
    set(tool biosrt::biosrt-assets)
    set(depends "$<TARGET_FILE:biosrt::biosrt-assets>")
  elseif(TARGET biosrt-assets)
    set(tool biosrt-assets)
    set(depends "$<TARGET_FILE:biosrt-assets>")
  else()
    find_program(BIOSRT_ASSETS_PROGRAM biosrt-assets)
    if(NOT BIOSRT_ASSETS_PROGRAM)
      message(FATAL_ERROR "biosrt_add_assets: no biosrt-assets on PATH; a page's pictures are "
        "converted by the host's converter, which a native build of biosrt installs")
    endif()
    set(tool "${BIOSRT_ASSETS_PROGRAM}")
    set(depends "${BIOSRT_ASSETS_PROGRAM}")
  endif()

  set(folder "${CMAKE_CURRENT_BINARY_DIR}/biosrt_assets/${arg_TARGET}")
  set(header "${folder}/${arg_NAME}.h")
  if(arg_MANIFEST)
    get_filename_component(input "${arg_MANIFEST}" ABSOLUTE
      BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(command build "${input}")
    set(comment "biosrt-assets build: ${arg_NAME}.h from ${arg_MANIFEST}")
  else()
    set(command ${arg_MODE})
    set(comment "biosrt-assets ${arg_MODE}: ${arg_NAME}.h")
    if(arg_INPUT)
      get_filename_component(input "${arg_INPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      list(APPEND command "${input}")
      set(comment "${comment} from ${arg_INPUT}")
    endif()
  endif()
  if(input)
    list(APPEND depends "${input}")
  endif()
  if(arg_FORMAT)
    list(APPEND command --format ${arg_FORMAT})
  endif()
  list(APPEND command ${arg_OPTIONS} --name ${arg_NAME})
  add_custom_command(OUTPUT "${header}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
    COMMAND ${tool} ${command} -o "${header}" --depfile "${header}.d"
    DEPENDS ${depends}
    DEPFILE "${header}.d"
    COMMENT "${comment}"
    VERBATIM)
  target_sources(${arg_TARGET} PRIVATE "${header}")
  target_include_directories(${arg_TARGET} PRIVATE "${folder}")
endfunction()
