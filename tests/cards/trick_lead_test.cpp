// Recording a trick's lead into the client's state.
#include "cards/trick_lead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// The checks tie byte 17 to formerNum, 18 to formerType, 19 to formerHS and 21 to formerKind. The
// group bytes copied from byte 22 give one single and one tractor whose first length is 3. The
// length of 9 left in slot 5 beforehand is cleared.
TEST(RecordLead, ThrownLeadMakeUp) {
    cards::State st;
    st.g_zhuhuase = 4;
    cards::Frame m{};
    m[17] = 9;
    m[18] = 3;
    m[19] = 4;
    m[21] = 7;
    const std::uint8_t groups[] = {1, 9, 4, 0, 2, 12, 4, 12, 4, 0, 4, 3, 5,
                                   4, 5, 4, 6, 4, 6,  4, 7,  4, 7, 4, 0};
    std::copy(std::begin(groups), std::end(groups), m.begin() + 22);
    st.lead.LeadTractorLen[5] = 9;
    cards::recordLead(st, m);
    EXPECT_EQ(st.lead.formerNum, 9);
    EXPECT_EQ(st.lead.formerType, 3);
    EXPECT_EQ(st.lead.formerHS, 4);
    EXPECT_EQ(st.lead.formerKind, 7);
    EXPECT_FALSE(st.lead.formerZhu);
    EXPECT_EQ(st.lead.LeadSingles, 1);
    EXPECT_EQ(st.lead.LeadTractors, 1);
    EXPECT_EQ(st.lead.LeadTractorLen[0], 3);
    EXPECT_EQ(st.lead.LeadTractorLen[5], 0);
}

// A suit byte equal to g_zhuhuase, 10 here, records the lead as trump with formerHS 0 and resets
// g_zhuhuase to 0. With no group bytes, the singles count set to 4 beforehand drops to 0.
TEST(RecordLead, PlainSingleAndNoTrumpSuit) {
    cards::State st;
    st.g_zhuhuase = 10;
    cards::Frame m{};
    m[17] = 1;
    m[18] = 1;
    m[19] = 10;
    m[20] = 1;
    st.lead.LeadSingles = 4;
    cards::recordLead(st, m);
    EXPECT_EQ(st.lead.formerNum, 1);
    EXPECT_EQ(st.lead.formerType, 1);
    EXPECT_TRUE(st.lead.formerZhu);
    EXPECT_EQ(st.lead.LeadSingles, 0);
    EXPECT_EQ(st.lead.formerHS, 0);
    EXPECT_EQ(st.g_zhuhuase, 0);
}

// Decoding keeps what it read before the unknown byte: the single still counts, and no tractor is
// added.
TEST(RecordLead, UnknownGroupKindStopsTheDecoding) {
    cards::State st;
    cards::Frame m{};
    m[17] = 25;
    m[18] = 3;
    m[19] = 4;
    m[22] = 1;
    m[26] = 7;  // not a group the senders produce
    cards::recordLead(st, m);
    EXPECT_EQ(st.lead.LeadSingles, 1);
    EXPECT_EQ(st.lead.LeadTractors, 0);
}

}  // namespace
