# Cuts the game's fonts down to the glyphs it can show (cmake -P). Run by the build with:
#   TABLES   the string tables' folder (every *.xml in it)
#   SIGNS    a text file of the characters the game draws outside the tables
#   OUT      the folder that receives the cut fonts and their licences
#   PYTHON   a Python 3 that has fontTools (Debian's python3-fonttools)
#   DEJAVU   the folder of fonts-dejavu-core's TrueType files
#   CJK      the folder of fonts-noto-cjk's OpenType collections
# DejaVu Sans (Latin, Cyrillic, Greek) keeps every character of every table, printable
# ASCII and the signs the game draws itself; each CJK table gets Noto Sans CJK in its own
# regional form, cut to that table's characters and the same ASCII and signs.

foreach(var TABLES SIGNS OUT PYTHON DEJAVU CJK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CutFonts.cmake needs -D${var}=...")
  endif()
endforeach()

# Printable ASCII, and the signs the code draws outside the tables (fonts/signs.txt: the
# dash of a missing best time, the link's arrow, the star, the tick, the close cross...).
set(ascii "")
foreach(code RANGE 32 126)
  string(ASCII ${code} c)
  string(APPEND ascii "${c}")
endforeach()
file(READ "${SIGNS}" signs)

file(GLOB tables "${TABLES}/*.xml")
list(SORT tables)
if(NOT tables)
  message(FATAL_ERROR "no string tables in ${TABLES}")
endif()
set(cjk_languages Japanese Korean ChineseSimplified)
# The face of each language inside the collections: JP, KR, SC.
set(face_Japanese 0)
set(face_Korean 1)
set(face_ChineseSimplified 2)

file(MAKE_DIRECTORY "${OUT}")
set(all_text "${ascii}${signs}")
foreach(table IN LISTS tables)
  file(READ "${table}" text)
  string(APPEND all_text "${text}")
endforeach()
file(WRITE "${OUT}/.all-text.txt" "${all_text}")

function(cut source number text_file output)
  set(tmp "${output}.part")
  execute_process(
    COMMAND "${PYTHON}" -m fontTools.subset "${source}" --font-number=${number} "--text-file=${text_file}"
            "--output-file=${tmp}" "--layout-features=*" --desubroutinize --name-IDs=*
            --name-languages=* --notdef-outline --recalc-bounds
    RESULT_VARIABLE status
    ERROR_VARIABLE errors)
  # fontTools warns of tables it drops (FFTM); only a failed run matters.
  if(NOT status EQUAL 0 OR NOT EXISTS "${tmp}")
    message(FATAL_ERROR "cannot cut ${source} to ${output}: ${errors}")
  endif()
  file(RENAME "${tmp}" "${output}")
endfunction()

foreach(weight "" "-Bold")
  cut("${DEJAVU}/DejaVuSans${weight}.ttf" 0 "${OUT}/.all-text.txt" "${OUT}/DejaVuSans${weight}.ttf")
endforeach()

foreach(language IN LISTS cjk_languages)
  if(NOT EXISTS "${TABLES}/${language}.xml")
    continue()
  endif()
  file(READ "${TABLES}/${language}.xml" text)
  file(WRITE "${OUT}/.${language}-text.txt" "${ascii}${signs}${text}")
  foreach(weight Regular Bold)
    cut("${CJK}/NotoSansCJK-${weight}.ttc" ${face_${language}} "${OUT}/.${language}-text.txt"
        "${OUT}/NotoSansCJK-${language}-${weight}.otf")
  endforeach()
endforeach()

file(REMOVE "${OUT}/.all-text.txt")
foreach(language IN LISTS cjk_languages)
  file(REMOVE "${OUT}/.${language}-text.txt")
endforeach()
