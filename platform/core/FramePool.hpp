#pragma once
// Memory for the frames of one game's timed sequences. A frame goes back to a free list of its
// size class when its sequence ends, so a scene that keeps starting sequences (a car standing in a
// stop zone starts one every physics step) allocates nothing once the pool has grown to its peak.
// Each game owns its pool; nothing is shared between games.
#include <cstddef>
#include <cstdint>

namespace tarmac {

class FramePool {
 public:
  FramePool() = default;
  ~FramePool();
  FramePool(const FramePool&) = delete;
  FramePool& operator=(const FramePool&) = delete;

  // A block of at least size bytes, aligned for any object.
  void* Allocate(std::size_t size);
  // Returns a block from Allocate of whichever pool, which must still exist.
  static void Free(void* block) noexcept;

 private:
  // Frames of up to kClasses * kGranule bytes are kept; larger ones come from the heap each time.
  static constexpr std::size_t kGranule = 64;
  static constexpr std::size_t kClasses = 64;
  struct alignas(alignof(std::max_align_t)) Header {
    FramePool* pool;  // null: a large block, straight from the heap
    std::uint32_t sizeClass;
  };
  struct FreeBlock {
    FreeBlock* next;
  };
  FreeBlock* free_[kClasses] = {};
};

}  // namespace tarmac
