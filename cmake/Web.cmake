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

# The browser's assets, staged by web/stage-assets.py (Debian's python3 with python3-pil,
# and oggenc) into two packages: quintaro.data, which the page fetches before the game
# starts, and quintaro-later.data, fetched after the first picture.
find_program(QUINTARO_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(QUINTARO_OGGENC oggenc REQUIRED)
set(QUINTARO_FILE_PACKAGER "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py")
if(NOT EXISTS "${QUINTARO_FILE_PACKAGER}")
  set(QUINTARO_FILE_PACKAGER "/usr/share/emscripten/tools/file_packager.py")
endif()

# Turns the game's executable into the page's files: build-web/quintaro.{js,wasm,data} and
# quintaro-later.{js,data} beside build-web/index.html, its manifest, icons and service worker.
function(quintaro_web_page target)
  set(web "${CMAKE_SOURCE_DIR}/web")
  set(out "${CMAKE_BINARY_DIR}")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${out}")
  target_compile_definitions(${target} PRIVATE QUINTARO_ASSETS_DIR="${QUINTARO_WEB_ASSETS_MOUNT}")
  target_link_libraries(${target} PRIVATE quintaro_web)

  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${QUINTARO_ASSETS_DIR}/*")
  set(staged "${out}/web-assets")
  # Fonts that the build makes itself (QUINTARO_FONTS_DIR, target quintaro_fonts) replace
  # the assets' own.
  set(fonts_option "")
  if(QUINTARO_FONTS_DIR)
    set(fonts_option --fonts "${QUINTARO_FONTS_DIR}")
    list(APPEND assets ${QUINTARO_FONT_FILES})
  endif()
  set(packager "${QUINTARO_WEB_PYTHON}" "${QUINTARO_FILE_PACKAGER}")
  set(mount "${QUINTARO_WEB_ASSETS_MOUNT}")
  add_custom_command(
    OUTPUT "${out}/quintaro.data" "${out}/quintaro-data.js" "${out}/quintaro-later.data" "${out}/quintaro-later.js"
    COMMAND "${QUINTARO_WEB_PYTHON}" "${web}/stage-assets.py" "${QUINTARO_ASSETS_DIR}" "${staged}" ${fonts_option}
    COMMAND ${packager} quintaro.data --preload "${staged}/first@${mount}" --js-output=quintaro-data.js --no-node
    COMMAND ${packager} quintaro-later.data --preload "${staged}/later@${mount}" --js-output=quintaro-later.js --no-node
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${staged}/page" "${out}/icons"
    COMMAND gzip -9 -n -k -f quintaro.data quintaro-later.data quintaro-later.js
    DEPENDS ${assets} "${web}/stage-assets.py"
    WORKING_DIRECTORY "${out}"
    COMMENT "Packaging the assets for the browser"
    VERBATIM)
  add_custom_target(${target}_assets DEPENDS "${out}/quintaro.data" "${out}/quintaro-later.data")
  add_dependencies(${target} ${target}_assets)
  if(TARGET quintaro_fonts)
    add_dependencies(${target}_assets quintaro_fonts)
  endif()

  target_link_options(
    ${target}
    PRIVATE
    # The first package's loader runs with the game's own script; the page adds the later one.
    "--pre-js=${out}/quintaro-data.js"
    "--pre-js=${web}/storage.js"
    "--pre-js=${web}/lifecycle.js"
    -lidbfs.js
    -sFORCE_FILESYSTEM=1
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sEXPORTED_FUNCTIONS=_main,_quintaro_dump,_quintaro_back,_quintaro_stats,_quintaro_store_failed,_quintaro_screen_point,_quintaro_stored,_quintaro_wake,_quintaro_page_shown,_quintaro_graphics,_quintaro_link_opened,_quintaro_assets_arrived,_quintaro_data_elsewhere
    # The packages' loaders make the folders and files through these.
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS_createPath,FS_createDataFile,addRunDependency,removeRunDependency
    # JavaScript helpers SDL's browser code calls without declaring them.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.json")
  set_property(
    TARGET ${target}
    APPEND
    PROPERTY LINK_DEPENDS "${web}/storage.js" "${web}/lifecycle.js" "${web}/library-functions.json"
                          "${out}/quintaro-data.js")
  # The page is ours (emcc's own needs an HTML minifier Debian lacks), with compressed
  # copies of the files beside them for servers that send those to browsers asking for
  # gzip. The service worker's cache is named after the page's files, so each build
  # replaces the last one's.
  add_custom_command(
    TARGET ${target}
    POST_BUILD
    COMMAND gzip -9 -n -k -f quintaro.js quintaro.wasm
    WORKING_DIRECTORY "${out}"
    VERBATIM)
  add_custom_command(
    OUTPUT "${out}/index.html" "${out}/index.html.gz" "${out}/manifest.webmanifest"
    COMMAND ${CMAKE_COMMAND} -E copy "${web}/index.html" "${out}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy "${web}/manifest.webmanifest" "${out}/manifest.webmanifest"
    COMMAND gzip -9 -n -k -f index.html manifest.webmanifest
    DEPENDS "${web}/index.html" "${web}/manifest.webmanifest"
    WORKING_DIRECTORY "${out}"
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS "${out}/index.html" "${out}/manifest.webmanifest")
  add_custom_command(
    OUTPUT "${out}/service-worker.js" "${out}/service-worker.js.gz"
    COMMAND "${QUINTARO_WEB_PYTHON}" "${web}/service-worker.py" "${web}/service-worker.js" "${out}"
    COMMAND gzip -9 -n -k -f service-worker.js
    DEPENDS "$<TARGET_FILE:${target}>" "${out}/index.html" "${out}/manifest.webmanifest" "${out}/quintaro.data"
            "${out}/quintaro-later.data" "${web}/service-worker.js" "${web}/service-worker.py"
    WORKING_DIRECTORY "${out}"
    VERBATIM)
  add_custom_target(${target}_offline ALL DEPENDS "${out}/service-worker.js")
endfunction()
