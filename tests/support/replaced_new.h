// The global operators new and delete of a test program that watches its own allocations: each
// form goes through the program's `replacedNew` and `replacedDelete`. Included by one source
// file of the program, which defines those two (the aligned forms keep their own pair: a block
// is released by the form that took it).
#pragma once

#include <cstddef>
#include <new>

void* replacedNew(std::size_t size) noexcept;
void replacedDelete(void* p) noexcept;

void* operator new(std::size_t size) {
    if (void* p = replacedNew(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return replacedNew(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return replacedNew(size);
}
void operator delete(void* p) noexcept {
    replacedDelete(p);
}
void operator delete[](void* p) noexcept {
    replacedDelete(p);
}
void operator delete(void* p, std::size_t) noexcept {
    replacedDelete(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    replacedDelete(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    replacedDelete(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    replacedDelete(p);
}
