# Runs `PROGRAM --screenshot PICTURE INPUT` and expects exit status 1, MESSAGE within standard
# error and no PICTURE. A program that waits for ever fails by the timeout.
file(REMOVE "${PICTURE}")
execute_process(COMMAND "${PROGRAM}" --screenshot "${PICTURE}" "${INPUT}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
if(NOT status STREQUAL "1")
    message(FATAL_ERROR "exit status: ${status}, expected 1; standard error:\n${errors}")
endif()
string(FIND "${errors}" "${MESSAGE}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "standard error lacks:\n${MESSAGE}\nit holds:\n${errors}")
endif()
if(EXISTS "${PICTURE}")
    message(FATAL_ERROR "a picture was saved although the file failed")
endif()
