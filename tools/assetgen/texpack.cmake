# The large pictures as ETC2 textures: quintaro-texpack encodes them at build time into
# the build tree's assets/etc2/, mirroring their paths (textures/faces/atlas.png gives
# etc2/textures/faces/atlas.ktx), and `cmake --install` puts that folder beside the rest.
# The game draws them where the driver takes ETC2 and the PNG files elsewhere.
add_executable(quintaro-texpack
  "${CMAKE_CURRENT_LIST_DIR}/src/texpack.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/src/etc2.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/src/ktx.cpp"
  "${CMAKE_SOURCE_DIR}/src/engine/backend/sdl/Mipmaps.cpp")
target_include_directories(quintaro-texpack PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_LIST_DIR}/src")
find_package(Threads REQUIRED)
target_link_libraries(quintaro-texpack PRIVATE PNG::PNG Threads::Threads)
# The encoder is slow unoptimised; a Debug build still encodes in seconds.
target_compile_options(quintaro-texpack PRIVATE $<$<CONFIG:Debug>:-O2>)
# Unity builds would put the encoder's and the tool's file-local names together.
set_target_properties(quintaro-texpack PROPERTIES UNITY_BUILD OFF)

# The encoder and decoder alone, for the tests.
add_library(quintaro_etc2 STATIC "${CMAKE_CURRENT_LIST_DIR}/src/etc2.cpp" "${CMAKE_CURRENT_LIST_DIR}/src/ktx.cpp")
target_include_directories(quintaro_etc2 PUBLIC "${CMAKE_CURRENT_LIST_DIR}/src")
target_link_libraries(quintaro_etc2 PRIVATE Threads::Threads)

set(QUINTARO_COMPRESSED_DIR "${QUINTARO_BUILD_TREE_ASSETS}/etc2" CACHE INTERNAL "")
# Every picture of textures/ and ui/: the face atlases (with their mip chains), the sky,
# the backdrops, the map, the buttons. Pictures drawn from text at run time stay RGBA.
file(GLOB_RECURSE compressed_pngs CONFIGURE_DEPENDS RELATIVE "${QUINTARO_ASSETS_DIR}"
     "${QUINTARO_ASSETS_DIR}/textures/*.png" "${QUINTARO_ASSETS_DIR}/ui/*.png")
set(compressed_pictures "")
foreach(png IN LISTS compressed_pngs)
  string(REGEX REPLACE "\\.png$" "" picture "${png}")
  list(APPEND compressed_pictures "${picture}")
endforeach()
set(compressed_files "")
foreach(picture IN LISTS compressed_pictures)
  set(ktx "${QUINTARO_COMPRESSED_DIR}/${picture}.ktx")
  add_custom_command(
    OUTPUT "${ktx}"
    COMMAND quintaro-texpack "${QUINTARO_ASSETS_DIR}" "${QUINTARO_COMPRESSED_DIR}" "${picture}"
    DEPENDS quintaro-texpack "${QUINTARO_ASSETS_DIR}/${picture}.png"
    COMMENT "Compressing ${picture}.png"
    VERBATIM)
  list(APPEND compressed_files "${ktx}")
endforeach()
add_custom_target(quintaro_compressed_textures ALL DEPENDS ${compressed_files})
# The game in the build tree and its tests read them from there (src/app comes before the
# tools, so the game's target is made).
add_dependencies(quintaro quintaro_compressed_textures)
set(QUINTARO_HAVE_TEXPACK ON PARENT_SCOPE)
