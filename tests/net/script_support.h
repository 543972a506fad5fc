// Helpers of the stand-in server's script tests: a script read or refused, a frame compared
// byte by byte, the frames of one command picked from those sent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script.h"
#include "table_frames.h"

namespace nettest {

// The script read from `text`; a failure names the line and the reason.
inline peer::Script parsed(const std::string& text) {
    peer::Script s;
    peer::ScriptError e;
    EXPECT_TRUE(peer::parseScript(text, s, e)) << "line " << e.line << ": " << e.message;
    return s;
}

// A script the reader refuses at `line`, its message holding `why`.
struct Refused {
    std::string text;
    int line;
    std::string why;
};
inline void expectRefused(const std::vector<Refused>& rows) {
    for (const Refused& r : rows) {
        SCOPED_TRACE(r.text);
        peer::Script s;
        peer::ScriptError e;
        EXPECT_FALSE(peer::parseScript(r.text, s, e));
        EXPECT_EQ(e.line, r.line) << e.message;
        EXPECT_NE(e.message.find(r.why), std::string::npos) << e.message;
    }
}

// "" when equal; otherwise the differing bytes as "at:got/want".
inline std::string diff(const peer::TableFrame& got, const peer::TableFrame& want) {
    std::string out;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i])
            out += std::to_string(i) + ":" + std::to_string(got[i]) + "/" +
                   std::to_string(want[i]) + " ";
    return out;
}

// The frames of command `command` among `sent`, in order.
template <class Frame>
std::vector<Frame> framesOf(const std::vector<Frame>& sent, int command) {
    std::vector<Frame> out;
    for (const Frame& f : sent)
        if (f[3] == command)
            out.push_back(f);
    return out;
}

}  // namespace nettest
