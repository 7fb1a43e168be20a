#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/FramePool.hpp"

namespace tarmac {
namespace {

bool AddressSanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

TEST(FramePoolTest, AnEndedFramesBlockServesTheNextFrameOfItsSize) {
  if (AddressSanitized()) GTEST_SKIP() << "frames come from the heap under AddressSanitizer";
  FramePool pool;
  void* first = pool.Allocate(200);
  std::memset(first, 0xab, 200);  // the whole size is usable
  FramePool::Free(first);
  EXPECT_EQ(pool.Allocate(250), first);  // the same size class: the same block again
  void* other = pool.Allocate(1000);
  EXPECT_NE(other, first);
  FramePool::Free(other);
}

TEST(FramePoolTest, BlocksAreAlignedAndHugeFramesComeFromTheHeap) {
  FramePool pool;
  std::vector<void*> blocks;
  for (std::size_t size : {1u, 63u, 64u, 65u, 4000u, 100000u}) {
    void* block = pool.Allocate(size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
    std::memset(block, 0, size);
    blocks.push_back(block);
  }
  for (void* block : blocks) FramePool::Free(block);
  // Blocks still free when the pool goes are released with it (the leak checker would say).
}

}  // namespace
}  // namespace tarmac
