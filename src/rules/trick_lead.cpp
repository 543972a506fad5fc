#include "rules/trick_lead.h"

namespace rules {

RecordedLead recordLead(const Frame& m) {
    RecordedLead r;
    Lead& l = r.lead;
    l.formerNum = m[17];
    l.formerType = m[18];
    l.formerHS = m[19];
    l.formerKind = m[21];
    l.formerZhu = m[20] == 1;

    // Groups follow from byte 22 for a throw of one suit: kind, cards as (face, suit), spare.
    if (m[18] == 3 && m[19] != 9) {
        int pos = 22, cards = 0;
        while (cards < m[17] && pos < 226) {
            int kind = m[pos];
            if (kind == 1) {
                ++l.LeadSingles;
                cards += 1;
                pos += 4;
            } else if (kind == 2) {
                cards += 2;
                pos += 6;
            } else if (kind == 4) {
                int pairs = m[pos + 1];
                if (l.LeadTractors < 13)
                    l.LeadTractorLen[l.LeadTractors++] = pairs;
                cards += 2 * pairs;
                pos += 4 * pairs + 3;
            } else {
                break;  // not a group the senders produce
            }
        }
    }

    if (l.formerHS >= 9) {
        l.formerHS = 0;
        r.clearsTrumpSuit = true;
    }
    return r;
}

}  // namespace rules
