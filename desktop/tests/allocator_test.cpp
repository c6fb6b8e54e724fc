#include "src/allocator.hpp"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace orv::shell {
namespace {

// Held where the compiler cannot see it unused, so that no allocation below is left out.
void* volatile held = nullptr;

void* filled(std::size_t bytes) {
  void* block = std::malloc(bytes);
  std::memset(block, 1, bytes);
  return block;
}

TEST(Allocator, ServesARecordSizedBlockAsItsOwnMappingEvenAfterALargerOneWasFreed) {
  map_large_blocks_apart();
  // A larger record's copy freed first: the default threshold would now rise past the next, smaller one.
  held = filled(8 * 1024 * 1024);
  std::free(held);
  const auto before = mallinfo2().hblks;
  held = filled(2 * 1024 * 1024);
  EXPECT_EQ(mallinfo2().hblks, before + 1);
  std::free(held);
  EXPECT_EQ(mallinfo2().hblks, before);
  // Small blocks stay on the heap.
  held = filled(kOwnMappingBytes / 4);
  EXPECT_EQ(mallinfo2().hblks, before);
  std::free(held);
}

}  // namespace
}  // namespace orv::shell
