// A library with a small thread-local block of its own: loaded at run time, it gets the block
// from the heap at its first use, as the image plug-ins' JPEG library does.
namespace {

thread_local char block[16];

}  // namespace

extern "C" __attribute__((visibility("default"))) char* tlsBlock() {
    block[0] = 1;
    return block;
}
