/*
 * Recycles memory blocks through one free list per size class. A header in front of each block
 * records its pool and class, so the static Free can return it without being told either.
 */
#include "platform/core/FramePool.hpp"

#include <new>

namespace tarmac {

namespace {

// Under AddressSanitizer every frame comes from the heap, so that a use of an ended sequence's
// frame is still reported rather than hidden by a reused block.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

}  // namespace

FramePool::~FramePool() {
  for (FreeBlock*& head : free_) {
    while (head) {
      FreeBlock* next = head->next;
      ::operator delete(reinterpret_cast<Header*>(head) - 1);
      head = next;
    }
  }
}

void* FramePool::Allocate(std::size_t size) {
  // Rounds up to whole granules: 100 bytes give (100 + 63) / 64 = class 2, a block of 128. The
  // last pooled class is 63, or 4032 bytes; 4033 bytes give class 64 and go to the heap.
  const std::size_t sizeClass = (size + kGranule - 1) / kGranule;
  if (!kPooled || sizeClass >= kClasses) {
    auto* header = static_cast<Header*>(::operator new(sizeof(Header) + size));
    header->pool = nullptr;
    header->sizeClass = 0;
    return header + 1;
  }
  if (FreeBlock* block = free_[sizeClass]) {
    free_[sizeClass] = block->next;
    // The header written when the block was first allocated is still in front of it and still
    // right.
    return block;
  }
  auto* header = static_cast<Header*>(::operator new(sizeof(Header) + sizeClass * kGranule));
  header->pool = this;
  header->sizeClass = static_cast<std::uint32_t>(sizeClass);
  return header + 1;
}

void FramePool::Free(void* block) noexcept {
  if (!block) return;
  Header* header = static_cast<Header*>(block) - 1;
  if (!header->pool) {
    ::operator delete(header);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = header->pool->free_[header->sizeClass];
  header->pool->free_[header->sizeClass] = freed;
}

}  // namespace tarmac
