# The library for pages, built with emscripten: the web backend takes the window's place, and
# nothing of SDL or libpng comes in. Every program linked with it is a page (NAME.html, .js
# and .wasm), driven by its address's options.

# The window's choice is the page's (app/web/). A page writes no PNG or GIF files and reads no
# PNG files: its options that would are refused (app/web/page_arguments.cpp), so neither libpng
# nor giflib is linked, and the page's stand-ins for their writers (extras/web/) say they
# cannot. The PNG reader has none: only extras/png_file.cpp, which a stand-in replaces, uses it.
# Nor does a page load a window module, so the checks of one are left out.
get_target_property(_biosrt_sources biosrt SOURCES)
list(FILTER _biosrt_sources EXCLUDE REGEX
  "/(app/window_choice|app/module_trust|app/window_module_entry|extras/png_file|extras/png_reader|extras/gif_recorder)\\.cpp$")
# Of the window's parts in backends/, the page pauses, steps and fast-forwards as the window
# does, and its state viewer keeps the window's viewer's pace.
file(GLOB BIOSRT_WEB_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/backends/web/*.cpp
  ${PROJECT_SOURCE_DIR}/app/web/*.cpp ${PROJECT_SOURCE_DIR}/extras/web/*.cpp)
list(APPEND BIOSRT_WEB_SOURCES ${PROJECT_SOURCE_DIR}/backends/play_control.cpp
  ${PROJECT_SOURCE_DIR}/backends/retrace_clock.cpp ${PROJECT_SOURCE_DIR}/backends/viewer_pace.cpp)
set_property(TARGET biosrt PROPERTY SOURCES ${_biosrt_sources} ${BIOSRT_WEB_SOURCES})
unset(_biosrt_sources)

# The state document's writer is header-only; Debian's header lies outside emscripten's
# sysroot, beside the host's own C headers, so only its folder is made visible.
find_path(BIOSRT_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
  REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${BIOSRT_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann
  SYMBOLIC)
target_include_directories(biosrt SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/json-include)

# The ways out throw through the client's own frames, C ones too, so everything is built and
# linked with exceptions (emscripten's default ignores them). SIMD makes the ticks several
# times faster.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
target_compile_options(biosrt PRIVATE -msimd128)
target_compile_options(biosrt PUBLIC -fexceptions)

include(GNUInstallDirs)
set(BIOSRT_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(BIOSRT_WEB_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/biosrt/web)
set(_biosrt_page_files library_biosrt.js library_biosrt_viewer.js page_shell.html
  page_storage.js)
foreach(file ${_biosrt_page_files})
  set(_biosrt_${file} "$<BUILD_INTERFACE:${BIOSRT_WEB_DIR}/${file}>$<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${BIOSRT_WEB_INSTALL_DIR}/${file}>")
endforeach()
# What makes a program a page, on the client library (client/CMakeLists.txt), so that the
# unit tests, which link the library alone, run under node. The blocking loops of a program
# wait for animation frames through ASYNCIFY; the page calls main itself once it has read the
# options in its address.
set(_biosrt_own_shell "$<TARGET_PROPERTY:BIOSRT_PAGE_SHELL>")
set(BIOSRT_PAGE_LINK_OPTIONS
  -fexceptions -sASYNCIFY "-sASYNCIFY_IMPORTS=['biosrt_page_wait_frame','biosrt_page_yield']"
  "SHELL:--js-library ${_biosrt_library_biosrt.js}"
  "SHELL:--js-library ${_biosrt_library_biosrt_viewer.js}"
  # A page's own shell where biosrt_page gave it one, with its title and words.
  "SHELL:--shell-file $<IF:$<BOOL:${_biosrt_own_shell}>,${_biosrt_own_shell},${_biosrt_page_shell.html}>"
  "SHELL:--pre-js ${_biosrt_page_storage.js}"
  $<$<NOT:$<CONFIG:Debug>>:-O3>
  -sINVOKE_RUN=0 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
  # Debian's emcc 3.1.6 fails to call htmlmin; the page is small as it is.
  -sMINIFY_HTML=0
  "-sEXPORTED_FUNCTIONS=['_main','_biosrt_page_arguments','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','stringToUTF8','lengthBytesUTF8','FS','addRunDependency','removeRunDependency']")
# A page is linked again when its JavaScript or its shell changes, here or installed.
set(BIOSRT_PAGE_LINK_DEPENDS ${_biosrt_library_biosrt.js} ${_biosrt_library_biosrt_viewer.js}
  ${_biosrt_page_shell.html} ${_biosrt_page_storage.js})
unset(_biosrt_library_biosrt.js)
unset(_biosrt_library_biosrt_viewer.js)
unset(_biosrt_page_shell.html)
unset(_biosrt_page_storage.js)
unset(_biosrt_own_shell)
set(CMAKE_EXECUTABLE_SUFFIX .html)
# biosrt_page for the pages built here, as the package gives it to a client's.
set(BIOSRT_PAGE_SHELL_TEMPLATE ${BIOSRT_WEB_DIR}/page_shell.html)
include(${PROJECT_SOURCE_DIR}/cmake/biosrtPage.cmake)
# With what gives a built page its manifest and offline worker (page_offline.py).
install(FILES ${CMAKE_CURRENT_LIST_DIR}/library_biosrt.js
  ${CMAKE_CURRENT_LIST_DIR}/library_biosrt_viewer.js ${CMAKE_CURRENT_LIST_DIR}/page_shell.html
  ${CMAKE_CURRENT_LIST_DIR}/page_offline.py ${CMAKE_CURRENT_LIST_DIR}/page_worker.js
  ${CMAKE_CURRENT_LIST_DIR}/page_storage.js DESTINATION ${BIOSRT_WEB_INSTALL_DIR})
# The asset converter is the host's (tools/assets/ is not built here); biosrt_add_assets finds
# it on PATH, so a page's pictures convert as a program's do.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/biosrtAssets.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/biosrt)
