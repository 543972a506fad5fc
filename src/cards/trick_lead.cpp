#include "cards/trick_lead.h"

namespace cards {

void recordLead(State& st, const Frame& m) {
    st.formerNum = m[17];
    st.formerType = m[18];
    st.formerHS = m[19];
    st.formerKind = m[21];
    st.formerZhu = m[20] == 1;
    st.LeadSingles = 0;
    st.LeadTractors = 0;
    for (int i = 0; i <= 11; ++i) st.LeadTractorLen[i] = 0;

    // Groups follow from byte 22 for a throw of one suit: kind, cards as (face, suit), spare.
    if (m[18] == 3 && m[19] != 9) {
        int pos = 22, cards = 0;
        while (cards < m[17] && pos < 226) {
            int kind = m[pos];
            if (kind == 1) {
                ++st.LeadSingles;
                cards += 1;
                pos += 4;
            } else if (kind == 2) {
                cards += 2;
                pos += 6;
            } else if (kind == 4) {
                int pairs = m[pos + 1];
                if (st.LeadTractors < 13)
                    st.LeadTractorLen[st.LeadTractors++] = pairs;
                cards += 2 * pairs;
                pos += 4 * pairs + 3;
            } else {
                break;  // not a group the senders produce
            }
        }
    }

    if (st.formerHS >= 9) {
        st.formerHS = 0;
        st.g_zhuhuase = 0;
    }
}

}  // namespace cards
