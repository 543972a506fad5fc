// Loads the library whose thread-local block lies in the heap and uses the block, as a test
// program does once it decodes a picture, then ends.
#include <dlfcn.h>

#include <cstdio>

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
    if (!block || block()[0] != 1) {
        std::fprintf(stderr, "tls_probe: no block\n");
        return 1;
    }
    std::puts("block used");
    return 0;
}
