# Runs clang-format --dry-run --Werror over every tracked .h/.cpp file under src/, tests/,
# tools/ and peers/ of ROOT (every such file when ROOT is not a git checkout) and fails
# listing the files that are not formatted.
find_program(CLANG_FORMAT clang-format)
if(NOT CLANG_FORMAT)
    message("format_check: skipped, clang-format is not installed")
    return()
endif()

set(files "")
find_program(GIT git)
if(GIT)
    execute_process(COMMAND ${GIT} ls-files -- "src/*.h" "src/*.cpp" "tests/*.h" "tests/*.cpp"
                            "tools/*.h" "tools/*.cpp" "peers/*.h" "peers/*.cpp"
        WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc OUTPUT_VARIABLE listed ERROR_QUIET)
    if(rc EQUAL 0)
        string(REGEX MATCHALL "[^\n]+" files "${listed}")
    endif()
endif()
if(NOT GIT OR NOT rc EQUAL 0)
    file(GLOB_RECURSE files RELATIVE ${ROOT}
        ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp
        ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp ${ROOT}/peers/*.h ${ROOT}/peers/*.cpp)
endif()
list(SORT files)

execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
    WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
    list(LENGTH files count)
    message("format_check: ${count} files formatted")
    return()
endif()

# clang-format names each badly formatted place "FILE:LINE:COLUMN: error: ..."; list each
# file once.
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: (error|warning):" places "${out}")
set(bad "")
foreach(place ${places})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: (error|warning):$" "" file "${place}")
    list(APPEND bad ${file})
endforeach()
list(REMOVE_DUPLICATES bad)
if(NOT bad)
    message(FATAL_ERROR "format_check: clang-format failed:\n${out}")
endif()
list(LENGTH bad count)
list(JOIN bad "\n  " shown)
message(FATAL_ERROR "format_check: ${count} files are not formatted "
    "(clang-format -i FILE):\n  ${shown}")
