# Writes a text file for the Windows zip: INPUT as UTF-8 with a byte-order
# mark, so that every Notepad shows the accents, and with CR LF line ends;
# with -DBOM=OFF (a script for cmd, which takes a byte-order mark for part
# of its first command) without the mark.
# Where GROFF is given, INPUT is a manual page, rendered as plain text first
# with its Windows wording (the number register `windows` set to 1).
# cmake -DINPUT=FILE -DOUTPUT=FILE [-DGROFF=groff] [-DBOM=OFF] -P windows-text.cmake
if(GROFF)
  execute_process(COMMAND ${GROFF} -k -mandoc -Tutf8 -P-cbou -rwindows=1 "${INPUT}"
                  OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${GROFF} ${INPUT}: ${rc}")
  endif()
else()
  file(READ "${INPUT}" text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
set(bom "")
if(NOT DEFINED BOM OR BOM)
  string(ASCII 239 187 191 bom)
endif()
file(WRITE "${OUTPUT}" "${bom}${text}")
