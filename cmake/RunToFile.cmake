# cmake -DPROGRAM=... -DARGUMENT=... -DOUTPUT=... -P RunToFile.cmake: the program's output as a file.
execute_process(COMMAND ${PROGRAM} ${ARGUMENT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} failed: ${result}")
endif()
