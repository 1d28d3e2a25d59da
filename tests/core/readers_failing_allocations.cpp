// The test program's operator new and delete. In a file of their own, so that no other code is
// compiled beside their bodies.

#include "readers_failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> failAbove{0};
}

namespace kestrane::test {

void FailAllocationsAbove(std::size_t bytes) {
    failAbove.store(bytes, std::memory_order_relaxed);
}

}  // namespace kestrane::test

void* operator new(std::size_t size) {
    const std::size_t threshold = failAbove.load(std::memory_order_relaxed);
    if (threshold != 0 && size > threshold) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
