// What the folder walk keeps while it walks: in proportion to the path's length, whatever the
// number of names in it. Every allocation of this program goes through the counting
// replacedNew below (its own program, so that no other test is counted).
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "platform/folder_walk.h"
#include "support/replaced_new.h"
#include "support/temp_dir.h"

namespace {

// Counted only while a walk runs: the bytes held, and the most held at once.
bool counting = false;
std::size_t held = 0;
std::size_t most = 0;

}  // namespace

void* replacedNew(std::size_t size) noexcept {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p != nullptr && counting) {
        held += ::malloc_usable_size(p);
        most = std::max(most, held);
    }
    return p;
}

void replacedDelete(void* p) noexcept {
    if (p != nullptr && counting)
        held -= std::min(held, ::malloc_usable_size(p));
    std::free(p);
}

namespace {

// The most bytes held at once while the folder `path` is walked to, nothing made.
std::size_t mostHeldWalking(const std::string& path) {
    held = most = 0;
    counting = true;
    const platform::FolderWalk walk = platform::walkToFolder(path, false, false);
    counting = false;
    if (walk.fd >= 0)
        ::close(walk.fd);
    EXPECT_TRUE(walk.toMake) << walk.why;
    return most;
}

}  // namespace

// A long path of one-character names, and one as long of long names: the walk keeps a few
// times the path's length either way (a prefix of the path kept for every name would be
// thousands of times it).
TEST(FolderWalkMemory, KeepsInProportionToThePathsLength) {
    const support::TempDir dir("ravolt-walk-memory");
    std::string shortNames = dir.path + "/missing", longNames = shortNames;
    for (int i = 0; i < 8192; ++i) shortNames += "/a";
    while (longNames.size() < shortNames.size()) longNames += "/" + std::string(200, 'a');
    for (const std::string& path : {shortNames, longNames}) {
        const std::size_t most = mostHeldWalking(path);
        EXPECT_LT(most, 4 * path.size() + 16384) << path.size() << " bytes of path";
    }
}
