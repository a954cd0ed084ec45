# Compresses IN into OUT as Debian wants documentation compressed: best compression, and no
# name or time stamp in the header, so that the same input always gives the same bytes.
#   cmake -DIN=<file> -DOUT=<file.gz> -P gzip.cmake
execute_process(COMMAND gzip -9 -n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "gzip of ${IN} failed: ${status}")
endif()
