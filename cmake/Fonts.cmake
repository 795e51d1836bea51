# The build tree's assets: a folder whose entries link to the source tree's, beside
# fonts/, which the build fills with the fonts cut to the glyphs the string tables use
# (cmake/CutFonts.cmake). The game, the tests, `cmake --install` and the browser page all
# read the cut fonts from there.

set(QUINTARO_FONTS_DIR "${QUINTARO_BUILD_TREE_ASSETS}/fonts")
if(IS_SYMLINK "${QUINTARO_BUILD_TREE_ASSETS}")
  file(REMOVE "${QUINTARO_BUILD_TREE_ASSETS}") # the whole-folder link of earlier builds
endif()
file(MAKE_DIRECTORY "${QUINTARO_BUILD_TREE_ASSETS}")
file(GLOB asset_entries LIST_DIRECTORIES true RELATIVE "${QUINTARO_ASSETS_DIR}" "${QUINTARO_ASSETS_DIR}/*")
foreach(entry IN LISTS asset_entries)
  set(link "${QUINTARO_BUILD_TREE_ASSETS}/${entry}")
  if(IS_SYMLINK "${link}" AND NOT EXISTS "${link}")
    file(REMOVE "${link}") # the source tree has moved
  endif()
  if(NOT EXISTS "${link}")
    file(CREATE_LINK "${QUINTARO_ASSETS_DIR}/${entry}" "${link}" SYMBOLIC RESULT link_result)
    if(NOT link_result EQUAL 0)
      message(FATAL_ERROR "cannot link ${link} to the assets (${link_result})")
    endif()
  endif()
endforeach()

# Debian's python3 carries python3-fonttools; a Python of one's own may not.
set(font_python_candidates /usr/bin/python3)
find_program(any_python3 python3)
if(any_python3)
  list(APPEND font_python_candidates "${any_python3}")
endif()
unset(QUINTARO_FONT_PYTHON)
foreach(candidate IN LISTS font_python_candidates)
  if(EXISTS "${candidate}")
    execute_process(COMMAND "${candidate}" -c "import fontTools.subset" RESULT_VARIABLE status OUTPUT_QUIET
                                                                                    ERROR_QUIET)
    if(status EQUAL 0)
      set(QUINTARO_FONT_PYTHON "${candidate}")
      break()
    endif()
  endif()
endforeach()
set(dejavu_dir /usr/share/fonts/truetype/dejavu)
set(cjk_dir /usr/share/fonts/opentype/noto)
if(NOT QUINTARO_FONT_PYTHON OR NOT EXISTS "${dejavu_dir}/DejaVuSans.ttf" OR NOT EXISTS
                                                                           "${cjk_dir}/NotoSansCJK-Regular.ttc")
  message(FATAL_ERROR "the fonts are cut at build time from Debian's fonts-dejavu-core and fonts-noto-cjk "
                      "with python3-fonttools: install them (scripts/deps.sh)")
endif()

file(GLOB font_tables CONFIGURE_DEPENDS "${QUINTARO_ASSETS_DIR}/Localization/*.xml")
set(QUINTARO_FONT_FILES "${QUINTARO_FONTS_DIR}/DejaVuSans.ttf" "${QUINTARO_FONTS_DIR}/DejaVuSans-Bold.ttf")
foreach(language Japanese Korean ChineseSimplified)
  if(EXISTS "${QUINTARO_ASSETS_DIR}/Localization/${language}.xml")
    list(APPEND QUINTARO_FONT_FILES "${QUINTARO_FONTS_DIR}/NotoSansCJK-${language}-Regular.otf"
         "${QUINTARO_FONTS_DIR}/NotoSansCJK-${language}-Bold.otf")
  endif()
endforeach()
set(font_licences "${CMAKE_SOURCE_DIR}/fonts/LICENSE-DejaVu.txt" "${CMAKE_SOURCE_DIR}/fonts/LICENSE-NotoSansCJK.txt")
add_custom_command(
  OUTPUT ${QUINTARO_FONT_FILES} "${QUINTARO_FONTS_DIR}/LICENSE-DejaVu.txt"
         "${QUINTARO_FONTS_DIR}/LICENSE-NotoSansCJK.txt"
  COMMAND
    ${CMAKE_COMMAND} "-DTABLES=${QUINTARO_ASSETS_DIR}/Localization" "-DSIGNS=${CMAKE_SOURCE_DIR}/fonts/signs.txt"
    "-DOUT=${QUINTARO_FONTS_DIR}"
    "-DPYTHON=${QUINTARO_FONT_PYTHON}" "-DDEJAVU=${dejavu_dir}" "-DCJK=${cjk_dir}" -P
    "${CMAKE_SOURCE_DIR}/cmake/CutFonts.cmake"
  COMMAND ${CMAKE_COMMAND} -E copy ${font_licences} "${QUINTARO_FONTS_DIR}"
  DEPENDS ${font_tables} ${font_licences} "${CMAKE_SOURCE_DIR}/fonts/signs.txt" "${CMAKE_SOURCE_DIR}/cmake/CutFonts.cmake"
  COMMENT "Cutting the fonts to the glyphs of the string tables"
  VERBATIM)
add_custom_target(quintaro_fonts ALL DEPENDS ${QUINTARO_FONT_FILES})
