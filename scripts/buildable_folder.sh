#!/usr/bin/env bash
# Says in one line, and ends with status 2, when a folder's path holds a character that CMake or
# Ninja cannot build in; says nothing otherwise. Spaces, quotes ('), other letters than
# English ones, and a $ before anything but { or ( are taken; these are not: " (CMake's own test
# of the compiler fails, and the paths the tests are built with end there), \ (taken for /),
# ; (a list's separator), # | < > (gtest's list of a program's tests, or the compiler's test),
# ${ and $( (a variable to CMake or Ninja), a line break.
#
#   scripts/buildable_folder.sh WHO WHAT FOLDER [WHAT FOLDER]...
#
# WHO starts the line ("test.sh"); WHAT names the folder and what chooses another ("the
# project's folder (clone it into another)").
set -euo pipefail
who=$1
shift
while [ $# -ge 2 ]; do
    what=$1 folder=$2
    shift 2
    held=""
    case $folder in
    *'"'*) held='"' ;;
    *\\*) held='\' ;;
    *\;*) held=';' ;;
    *'#'*) held='#' ;;
    *'|'*) held='|' ;;
    *'<'*) held='<' ;;
    *'>'*) held='>' ;;
    *'${'*) held='${' ;;
    *'$('*) held='$(' ;;
    *$'\n'* | *$'\r'*) held='a line break' ;;
    esac
    if [ -n "$held" ]; then
        shown=$folder
        if [[ $folder == *[[:cntrl:]]* ]]; then
            shown=$(printf '%q' "$folder")
        fi
        echo "$who: CMake cannot build in $shown, $what: its path holds $held, and CMake or Ninja takes none of \" \\ ; # | < > \${ \$( or a line break in a folder's name" >&2
        exit 2
    fi
done
