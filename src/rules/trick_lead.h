// The trick's lead, as recorded from the frame that carries a trick's lead (command 6).
#pragma once

#include <array>

#include "rules/card.h"

namespace rules {

struct Lead {
    int formerNum = 0;   // cards led
    int formerType = 0;  // play type of the lead
    int formerHS = 0;    // suit of the lead (the trump suit's flag for trumps)
    bool formerZhu = false;
    int formerKind = 0;  // make-up of the lead
    // Make-up of a thrown lead, for the hint.
    int LeadSingles = 0;
    int LeadTractors = 0;
    std::array<int, 13> LeadTractorLen{};
};

struct RecordedLead {
    Lead lead;
    // A lead of suit 9 or more: the trump suit is cleared as well (the lead's suit reads 0).
    bool clearsTrumpSuit = false;
};

// Reads bytes 17..21 of a lead frame as the lead, and, for a lead sent as groups, its singles
// and tractors.
RecordedLead recordLead(const Frame& frame);

}  // namespace rules
