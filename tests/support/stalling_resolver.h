// A stand-in for name servers that never answer. The program that links stalling_resolver.cpp
// looks names up through its getaddrinfo, in front of the C library's: a name under
// "stalls.invalid" blocks its caller until released (or until the stall set with stallFor()
// has passed) and then fails as a lookup that timed out; any other name is the C library's.
#pragma once

#include <chrono>

namespace testsupport::stalling_resolver {

// The name under the stalling domain, such as "pictures.stalls.invalid".
constexpr const char* kDomain = ".stalls.invalid";

// Lookups of stalling names begun so far, and those still blocked.
int started();
int blocked();
// Ends every lookup blocked now; later ones block again.
void release();
// Waits until no lookup is blocked (each one released returns at once).
void waitUntilNoneBlocked();
// How long a lookup stays blocked unless released first, as a resolver's own timeout (forever
// by default).
void stallFor(std::chrono::milliseconds stall);

}  // namespace testsupport::stalling_resolver
