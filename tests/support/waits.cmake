# How long a CMake or shell check waits for an outcome that must come (a program's end, a line
# of its output), in seconds: the bound tests/support/waits.h gives the C++ tests. Every wait
# under it ends as soon as its outcome comes; it only decides when a check that will never see
# its outcome gives up, and is sized for a machine at load 25 on two cores with the sanitizers
# on. scripts/test.sh ends a test only after 1200 s (ctest --timeout), well above it.
#   include(${CMAKE_CURRENT_LIST_DIR}/../support/waits.cmake)  then  TIMEOUT ${OUTCOME_WAIT_SECONDS}
# The shell checks read it through tests/programs/run_fixture.sh (outcome_wait_seconds).
set(OUTCOME_WAIT_SECONDS 180)
