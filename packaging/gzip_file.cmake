# Writes OUTPUT as INPUT compressed by `GZIP -9n`: no file name and no time
# stamp in the header, so the same text always makes the same bytes. Written
# to a temporary file first, so an interrupted run leaves no half file.
cmake_minimum_required(VERSION 3.20)
get_filename_component(directory ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${directory})
execute_process(COMMAND ${GZIP} -9n -c ${INPUT} OUTPUT_FILE ${OUTPUT}.part RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "${GZIP} -9n ${INPUT}: ${status}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
