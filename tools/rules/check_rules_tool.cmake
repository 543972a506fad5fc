# Runs ravolt-rules on one named case and compares its exit status and output exactly.
if(CASE STREQUAL "tractor_follow")
    # Hearts tractor led; the hand holds a heart pair and singles but no tractor: the pair
    # must be played with two singles.
    set(ARGS --rank 4 --trump S --hand "SA HA HA H9 H7 C3" --select "HA HA H9 H7" --lead "H6 H6 H5 H5")
    set(EXPECTED_RC 0)
    set(EXPECTED "verdict: accepted\nframe: 01 00 04 03 04 00 03 01 04 00 01 03 00 02 01 02 00\nhint: HA HA H9 H7\n")
elseif(CASE STREQUAL "separate_cards")
    # The same case with each card its own argument.
    set(ARGS --rank 4 --trump S --hand SA HA HA H9 H7 C3 --select HA HA H9 H7 --lead H6 H6 H5 H5)
    set(EXPECTED_RC 0)
    set(EXPECTED "verdict: accepted\nframe: 01 00 04 03 04 00 03 01 04 00 01 03 00 02 01 02 00\nhint: HA HA H9 H7\n")
elseif(CASE STREQUAL "trump_throw")
    # Trump spades, rank 5: a trump throw is sent with its groups, the tractor over the rank
    # level first, then the lone pair of diamond fives.
    set(ARGS --rank 5 --trump S --hand "SA SA S5 S5 H5 H5 D5 D5 C3" --select "SA SA S5 S5 H5 H5 D5 D5")
    set(EXPECTED_RC 0)
    set(EXPECTED "verdict: accepted\nframe: 02 00 08 03 08 01 06 04 03 00 01 04 05 02 03 00 02 06 07 00\nhint: C3\n")
elseif(CASE STREQUAL "notation")
    # SJ is the jack of spades, LJ the small joker: a spade single led, trump hearts, the hint
    # passes over the small joker for the jack, which is sent as a plain spade (suit 08, no trump).
    set(ARGS --rank 5 --trump H --hand "LJ SJ C3" --select "SJ" --lead "SK")
    set(EXPECTED_RC 0)
    set(EXPECTED "verdict: accepted\nframe: 01 00 01 01 08 00 00 01\nhint: SJ\n")
elseif(CASE STREQUAL "bad_arguments")
    set(ARGS --rank 1 --trump S --hand "SA")
    set(EXPECTED_RC 2)
    set(EXPECTED "")
endif()
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL EXPECTED_RC)
    message(FATAL_ERROR "exit status ${rc}, expected ${EXPECTED_RC}: ${err}")
endif()
if(NOT out STREQUAL EXPECTED)
    message(FATAL_ERROR "output:\n${out}\nexpected:\n${EXPECTED}")
endif()
if(EXPECTED_RC EQUAL 2 AND NOT err MATCHES "^ravolt-rules: [^\n]+\n$")
    message(FATAL_ERROR "expected a one-line message, got: ${err}")
endif()
