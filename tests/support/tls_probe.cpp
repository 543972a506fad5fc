// Loads the library whose thread-local block lies in the heap and uses the block, as a test
// program does once it decodes a picture, then ends. The block is steered to the start of a page
// (16 bytes in, behind the allocator's header), where a runtime that records such blocks takes
// that header for the C library's and crashes the leak checker: the sanitizer allocator hands
// out blocks of one size upwards, so once a 16-byte block ends a page, the next starts the next.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uintptr_t kPage = 4096;

std::uintptr_t inPage(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % kPage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tls_probe LIBRARY\n");
        return 2;
    }
    void* library = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "tls_probe: %s\n", ::dlerror());
        return 1;
    }
    auto* block = reinterpret_cast<char* (*)()>(::dlsym(library, "tlsBlock"));
    if (!block) {
        std::fprintf(stderr, "tls_probe: no tlsBlock in %s\n", argv[1]);
        return 1;
    }
    std::vector<void*> taken;
    taken.reserve(1 << 16);
    while (taken.size() < taken.capacity()) {
        taken.push_back(std::malloc(16));
        if (inPage(taken.back()) == kPage - 16)
            break;
    }
    char* used = block();
    for (void* p : taken) std::free(p);
    if (used[0] != 1) {
        std::fprintf(stderr, "tls_probe: the block holds nothing\n");
        return 1;
    }
    std::printf("block used, 0x%03zx into its page\n", static_cast<std::size_t>(inPage(used)));
    return 0;
}
