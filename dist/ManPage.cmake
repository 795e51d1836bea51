# Writes a program's manual page from its --help and --version texts (cmake -P):
#   -DPROGRAM=path -DCONVERTER=quintaro-manpage -DSECTION=N -DSEE_ALSO="name(N);..." -DOUT=page
foreach(var PROGRAM CONVERTER SECTION OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManPage.cmake needs -D${var}=...")
  endif()
endforeach()

foreach(option help version)
  execute_process(COMMAND "${PROGRAM}" --${option} OUTPUT_FILE "${OUT}.${option}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --${option} failed: ${status}")
  endif()
endforeach()

set(see_also "")
foreach(page IN LISTS SEE_ALSO)
  list(APPEND see_also --see-also "${page}")
endforeach()
execute_process(COMMAND "${CONVERTER}" --section "${SECTION}" ${see_also} -o "${OUT}" "${OUT}.help" "${OUT}.version"
                RESULT_VARIABLE status)
file(REMOVE "${OUT}.help" "${OUT}.version")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot write the manual page ${OUT}")
endif()
