// The main timer's pump of the props plug-in's outputs: each output shows a text, sends a
// frame, or acts on the table as the player would.
#include <cmath>
#include <cstring>
#include <system_error>

#include "app/client.h"
#include "economy/props.h"
#include "foundations/numbers.h"
#include "protocol/rings.h"

namespace economy {

namespace {

// Kind 0 shows a text in the chat and system lines, 1 shows a label message, and 2 sends a frame.
// Kinds 3..5 act on the table through the hooks. Every other kind, -1 included, does nothing.
void carryOut(app::Client& c, State::PropOut& out) {
    const Hooks& hooks = c.economy.hooks;
    switch (out.g_PropOutKind) {
        case 0:
            if (!out.g_PropOutText.empty()) {
                ShowPropText(c, out.g_PropOutText);
                // Clearing it means the text buffer handed to the next GetSendBuff starts out
                // empty.
                out.g_PropOutText.clear();
            }
            break;
        case 1:
            if (!out.g_PropOutText.empty() &&
                PropMessageUsable(out.g_PropOutRect, out.g_PropOutParams)) {
                ShowPropMessage(c);
                out.g_PropOutText.clear();
                out.g_PropOutRect.clear();
                out.g_PropOutParams.clear();
            }
            break;
        case 2:
            // The frame is sent only when its size is exactly kFrameSize; any other size is
            // dropped.
            if (out.g_PropOutFrame.size() == foundations::kFrameSize) {
                foundations::Frame f;
                std::memcpy(f.data(), out.g_PropOutFrame.data(), f.size());
                protocol::SendCommand(c, f);
            }
            break;
        case 3: {
            const double v = LeadingNumber(out.g_PropOutText);
            if (v >= 1 && v <= 3)
                hooks.Tou_Click(c, static_cast<int>(v));
            break;
        }
        case 4: {
            const double v = LeadingNumber(out.g_PropOutText);
            if (v >= -32768 && v <= 32767)
                hooks.Pic1_KeyDown(c, static_cast<int>(v), 0);
            break;
        }
        case 5: {
            const double v = LeadingNumber(out.g_PropOutText);
            if (v >= 0 && v <= 3)
                hooks.Tou_MouseMove(c, static_cast<int>(v));
            break;
        }
        default:
            break;
    }
}

}  // namespace

bool PumpPropOutputs(app::Client& c) {
    State& e = c.economy;
    if (e.g_PropState <= 0)
        return true;
    const std::int16_t n = CheckSendBuff(c);
    for (std::int16_t k = 1; k <= n; ++k) {
        // Reset before each fetch, so a fetch that throws leaves kind -1 and carryOut does
        // nothing.
        e.propOut.g_PropOutKind = -1;
        // An earlier output shut the plug-in down: no more are taken.
        if (e.g_PropState <= 0)
            return false;
        // Not reached when CheckSendBuff returned 0, which includes a plug-in that is not loaded.
        GetSendBuff(c);
        carryOut(c, e.propOut);
    }
    return true;
}

double LeadingNumber(const std::string& text) {
    // std::nearbyint uses the current rounding mode, which by default rounds half to even: "2.5"
    // gives 2.
    return std::nearbyint(foundations::LeadingNumber(text, foundations::NumberRules::kWritten));
}

}  // namespace economy
