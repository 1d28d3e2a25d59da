#pragma once
// Allocation failures on demand: the failures of a file too large for memory, without needing the
// memory. The test program's operator new fails every allocation above a threshold while a
// FailingAllocations lives; otherwise it is malloc.

#include <cstddef>

namespace kestrane::test {

void FailAllocationsAbove(std::size_t bytes);  // 0: none fails

class FailingAllocations {
  public:
    explicit FailingAllocations(std::size_t bytes) { FailAllocationsAbove(bytes); }
    ~FailingAllocations() { FailAllocationsAbove(0); }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

}  // namespace kestrane::test
