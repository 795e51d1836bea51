# The browser build (emcmake cmake ... -DQUINTARO_WEB_DEPS=PREFIX): the libraries come from
# PREFIX, which scripts/web-deps.sh fills from Debian's source packages; this file gives
# them the same target names the desktop build finds with find_package and pkg-config, so
# the subsystems' CMake files read the same for both.

set(QUINTARO_WEB_DEPS "" CACHE PATH "Prefix holding the libraries built for the browser")
if(NOT QUINTARO_WEB_DEPS OR NOT EXISTS "${QUINTARO_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "QUINTARO_WEB_DEPS must name the prefix that scripts/web-deps.sh built")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${QUINTARO_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${QUINTARO_WEB_DEPS}")

# Tests, benchmarks and tools run on the desktop; the browser gets the game alone.
set(QUINTARO_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(QUINTARO_BUILD_BENCH OFF CACHE BOOL "" FORCE)

find_package(pugixml REQUIRED)

# Standard headers that emscripten's libc++ lacks, ahead of its own.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")

add_library(quintaro_web_headers INTERFACE)
target_include_directories(quintaro_web_headers SYSTEM INTERFACE "${QUINTARO_WEB_DEPS}/include")
add_library(glm::glm ALIAS quintaro_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS quintaro_web_headers)

add_library(quintaro_web_sdl INTERFACE)
target_include_directories(quintaro_web_sdl SYSTEM INTERFACE "${QUINTARO_WEB_DEPS}/include"
                                                              "${QUINTARO_WEB_DEPS}/include/SDL2")
# Order matters for static libraries: each before what it uses.
foreach(lib SDL2_ttf freetype SDL2_image SDL2_mixer SDL2)
  target_link_libraries(quintaro_web_sdl INTERFACE "${QUINTARO_WEB_DEPS}/lib/lib${lib}.a")
endforeach()
add_library(PkgConfig::SDL2 ALIAS quintaro_web_sdl)

# WebGL 2 is OpenGL ES 3.0; emscripten's own GL library supplies the calls.
add_library(quintaro_web_gles INTERFACE)
target_link_options(quintaro_web_gles INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(PkgConfig::GLES ALIAS quintaro_web_gles)

# Inside the page the assets are the packaged files under /assets.
set(QUINTARO_WEB_ASSETS_MOUNT "/assets")

# Turns the game's executable into the page's files: build-web/quintaro.{js,wasm,data}
# beside build-web/index.html.
function(quintaro_web_page target)
  set(web "${CMAKE_SOURCE_DIR}/web")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
  target_compile_definitions(${target} PRIVATE QUINTARO_ASSETS_DIR="${QUINTARO_WEB_ASSETS_MOUNT}")
  target_link_libraries(${target} PRIVATE quintaro_web)
  target_link_options(
    ${target}
    PRIVATE
    "--preload-file=${QUINTARO_ASSETS_DIR}@${QUINTARO_WEB_ASSETS_MOUNT}"
    # The assets' own notes and licence texts stay out of the download.
    "--exclude-file=*.md"
    "--pre-js=${web}/storage.js"
    "--pre-js=${web}/lifecycle.js"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_quintaro_dump,_quintaro_back,_quintaro_stats,_quintaro_store_failed,_quintaro_screen_point,_quintaro_stored,_quintaro_wake,_quintaro_page_shown,_quintaro_graphics,_quintaro_link_opened
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
    # JavaScript helpers SDL's browser code calls without declaring them.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.json")
  set_property(
    TARGET ${target}
    APPEND
    PROPERTY LINK_DEPENDS "${web}/storage.js" "${web}/lifecycle.js" "${web}/library-functions.json")
  # The page is ours (emcc's own needs an HTML minifier Debian lacks), with compressed
  # copies of the files beside them for servers that send those to browsers asking for
  # gzip. Assets re-package when they change.
  add_custom_command(
    TARGET ${target}
    POST_BUILD
    COMMAND gzip -9 -n -k -f quintaro.js quintaro.wasm quintaro.data
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    VERBATIM)
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/index.html" "${CMAKE_BINARY_DIR}/index.html.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${web}/index.html" "${CMAKE_BINARY_DIR}/index.html"
    COMMAND gzip -9 -n -k -f index.html
    DEPENDS "${web}/index.html"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS "${CMAKE_BINARY_DIR}/index.html")
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${QUINTARO_ASSETS_DIR}/*")
  set_property(
    TARGET ${target}
    APPEND
    PROPERTY LINK_DEPENDS ${assets})
endfunction()
