// Volumes in hundredths of a decibel, as the sound callers give them, turned into the linear
// gain a mixer applies: 0 is full volume, -10000 and below silence.
#pragma once

namespace platform {

inline constexpr int kSilentHundredthsDb = -10000;

// The linear gain of a volume: 10^(v / 2000), 1 at 0 dB and above, 0 at -100 dB and below.
double gainOfHundredthsDb(int hundredthsDb);
// The same on a mixer's scale of 0..full: rounded to the nearest step, but never 0 above the
// silent level, so a quiet sound stays audible.
int mixerVolume(int hundredthsDb, int full);

}  // namespace platform
