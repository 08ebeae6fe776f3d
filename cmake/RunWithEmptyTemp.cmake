# cmake -DTEMP_DIR=folder -DRUN="program;args..." -P RunWithEmptyTemp.cmake: runs the program
# with TMPDIR set to the folder, made fresh, and fails when the program fails or leaves
# anything in the folder.
if(NOT TEMP_DIR OR NOT RUN)
    message(FATAL_ERROR "TEMP_DIR and RUN are needed")
endif()
file(REMOVE_RECURSE ${TEMP_DIR})
file(MAKE_DIRECTORY ${TEMP_DIR})
set(ENV{TMPDIR} ${TEMP_DIR})
execute_process(COMMAND ${RUN} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${RUN} failed: ${result} (files kept in ${TEMP_DIR})")
endif()
file(GLOB left LIST_DIRECTORIES true ${TEMP_DIR}/* ${TEMP_DIR}/.*)
if(left)
    message(FATAL_ERROR "left behind in TMPDIR: ${left}")
endif()
file(REMOVE_RECURSE ${TEMP_DIR})
