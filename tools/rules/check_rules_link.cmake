# Fails when ravolt-rules holds code of the client, the controls, the platform, the host or the
# card routines: the tool is built from the rules library alone.
execute_process(COMMAND ${NM} -C ${TOOL} RESULT_VARIABLE rc OUTPUT_VARIABLE symbols)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${TOOL}")
endif()
string(REGEX MATCHALL "[^\n]*(app|ui|platform|host|cards|table|protocol)::[^\n]*" foreign "${symbols}")
if(foreign)
    list(LENGTH foreign count)
    list(GET foreign 0 first)
    message(FATAL_ERROR "${count} symbols from outside the rules, first: ${first}")
endif()
