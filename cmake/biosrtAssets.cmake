# biosrt_add_assets: a picture converted by biosrt-assets at build time into a header that a
# target's sources include; a changed picture (or converter) converts again.
#
#   biosrt_add_assets(TARGET target NAME name MODE tiles|map|sprites|font
#                     [INPUT picture.png] [FORMAT 4bpp-packed] [OPTIONS option...])
#
# The header is NAME.h, made in the build folder and put on the target's include path; its
# arrays are name_tiles, name_palettes, ... (biosrt-assets(1)). INPUT is relative to the
# calling CMakeLists.txt's folder; the font takes none.
function(biosrt_add_assets)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;NAME;MODE;INPUT;FORMAT" "OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "biosrt_add_assets: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(required TARGET NAME MODE)
    if(NOT arg_${required})
      message(FATAL_ERROR "biosrt_add_assets: ${required} is missing")
    endif()
  endforeach()
  if(NOT arg_MODE STREQUAL "font" AND NOT arg_INPUT)
    message(FATAL_ERROR "biosrt_add_assets: MODE ${arg_MODE} needs an INPUT picture")
  endif()
  # The installed package's converter, or the one of the build tree it comes from.
  if(TARGET biosrt::biosrt-assets)
    set(tool biosrt::biosrt-assets)
  else()
    set(tool biosrt-assets)
  endif()

  set(folder "${CMAKE_CURRENT_BINARY_DIR}/biosrt_assets/${arg_TARGET}")
  set(header "${folder}/${arg_NAME}.h")
  set(command ${arg_MODE})
  if(arg_FORMAT)
    list(APPEND command --format ${arg_FORMAT})
  endif()
  list(APPEND command ${arg_OPTIONS} --name ${arg_NAME})
  set(depends "$<TARGET_FILE:${tool}>")
  set(comment "biosrt-assets ${arg_MODE}: ${arg_NAME}.h")
  if(arg_INPUT)
    get_filename_component(input "${arg_INPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND command "${input}")
    list(APPEND depends "${input}")
    set(comment "${comment} from ${arg_INPUT}")
  endif()
  add_custom_command(OUTPUT "${header}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
    COMMAND ${tool} ${command} -o "${header}"
    DEPENDS ${depends}
    COMMENT "${comment}"
    VERBATIM)
  target_sources(${arg_TARGET} PRIVATE "${header}")
  target_include_directories(${arg_TARGET} PRIVATE "${folder}")
endfunction()
