# biosrt_page: a page's own title and the developer's words shown above its picture
# (instructions, the keys), in the page a program linked with biosrt::client becomes.
#
#   biosrt_page(TARGET target [TITLE title] [HTML fragment.html])
#
# TITLE is plain text, the page's title in place of the program's name; HTML is a fragment of
# HTML (relative to the calling CMakeLists.txt's folder), put as it is above the picture. A
# build that makes no pages takes the call and does nothing, so a client calls it in either.
function(biosrt_page)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;TITLE;HTML" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "biosrt_page: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TARGET)
    message(FATAL_ERROR "biosrt_page: TARGET is missing")
  endif()
  if(NOT EMSCRIPTEN)
    return()
  endif()
  # The page's shell with the words in it; the client library's link options take a
  # target's own shell from its BIOSRT_PAGE_SHELL.
  file(READ "${BIOSRT_PAGE_SHELL_TEMPLATE}" shell)
  set(words "")
  if(arg_HTML)
    get_filename_component(html "${arg_HTML}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(READ "${html}" words)
    string(STRIP "${words}" words)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${html}")
  endif()
  set(title "${arg_TITLE}")
  foreach(pair "&;&amp;" "<;&lt;" ">;&gt;")
    list(GET pair 0 from)
    list(GET pair 1 to)
    string(REPLACE "${from}" "${to}" title "${title}")
  endforeach()
  string(REPLACE "<title></title>" "<title>${title}</title>" shell "${shell}")
  string(REPLACE "<div id=\"intro\"></div>" "<div id=\"intro\">${words}</div>" shell "${shell}")
  # Written only where it changed, so a configure run relinks no page.
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/biosrt_page/${arg_TARGET}")
  file(WRITE "${folder}/shell.html.new" "${shell}")
  configure_file("${folder}/shell.html.new" "${folder}/shell.html" COPYONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${BIOSRT_PAGE_SHELL_TEMPLATE}")
  set_target_properties(${arg_TARGET} PROPERTIES BIOSRT_PAGE_SHELL "${folder}/shell.html")
  set_property(TARGET ${arg_TARGET} APPEND PROPERTY LINK_DEPENDS "${folder}/shell.html")
endfunction()
