# The README's command for the bag pictures, as written: the whole program run with
# RAVOLT_SCREENSHOT_DIR and none of the sanitizers' variables, which ends with status 0 and
# leaves the six pictures.
#   -DPROGRAM=path -DWORK=folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LSAN_OPTIONS --unset=ASAN_OPTIONS
        --unset=UBSAN_OPTIONS --unset=QT_QPA_PLATFORM RAVOLT_SCREENSHOT_DIR=${WORK} ${PROGRAM}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
file(GLOB pictures ${WORK}/*.png)
list(LENGTH pictures count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 6)
    message(FATAL_ERROR "${PROGRAM}: status ${rc}, ${count} pictures\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
