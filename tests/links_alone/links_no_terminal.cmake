# Fails when PROGRAM loads a terminal library (ncurses, tinfo) or cairo and
# what it draws with (fontconfig, freetype).
find_program(LDD ldd REQUIRED)
execute_process(COMMAND ${LDD} ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR libraries STREQUAL "")
  message(FATAL_ERROR "ldd ${PROGRAM} failed (${status})")
endif()
string(REGEX MATCHALL "lib(ncurses|tinfo|cairo|fontconfig|freetype)[^ \t\n]*" found "${libraries}")
if(found)
  message(FATAL_ERROR "${PROGRAM} loads ${found}:\n${libraries}")
endif()
message(STATUS "${PROGRAM} loads:\n${libraries}")
