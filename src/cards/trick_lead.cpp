/*
 * Copies a frame's decoded lead into the state, clearing the trump suit when flagged.
 */
#include "cards/trick_lead.h"

namespace cards {

void recordLead(State& st, const Frame& frame) {
    rules::RecordedLead r = rules::recordLead(frame);
    st.lead = r.lead;
    if (r.clearsTrumpSuit)
        st.g_zhuhuase = 0;
}

}  // namespace cards
