# Writes a text file for the Windows zip: INPUT with CR LF line ends, and
# with a UTF-8 byte-order mark where BOM is on, so that every Notepad shows
# the accents. Where GROFF is given, INPUT is a manual page, rendered as
# plain text first (as UTF-8 where BOM is on, else as ASCII).
# cmake -DINPUT=FILE -DOUTPUT=FILE [-DGROFF=groff] [-DBOM=ON] -P windows-text.cmake
if(GROFF)
  if(BOM)
    set(device -k -Tutf8)
  else()
    set(device -Tascii)
  endif()
  execute_process(COMMAND ${GROFF} -mandoc ${device} -P-cbou "${INPUT}"
                  OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${GROFF} ${INPUT}: ${rc}")
  endif()
else()
  file(READ "${INPUT}" text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(BOM)
  string(ASCII 239 187 191 bom)
  string(PREPEND text "${bom}")
endif()
file(WRITE "${OUTPUT}" "${text}")
