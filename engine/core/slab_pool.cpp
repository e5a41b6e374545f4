#include "engine/core/slab_pool.h"

#include <algorithm>

namespace mw::detail {
namespace {
constexpr std::size_t kMaxSlabSlots = 4096;
constexpr std::size_t kSlabAlign = 64;  // a cache line
}  // namespace

// A free slot holds the link to the next, so each slot is big and aligned enough for one.
SlabPool::SlabPool(std::size_t size, std::size_t align) : align_(std::max(align, kSlabAlign)) {
  align = std::max(align, alignof(FreeSlot));
  size_ = (std::max(size, sizeof(FreeSlot)) + align - 1) / align * align;
}

SlabPool::~SlabPool() {
  for (std::byte* slab : slabs_) ::operator delete(slab, std::align_val_t{align_});
}

void* SlabPool::allocate() {
  std::lock_guard lock(mutex_);
  if (free_) {
    FreeSlot* slot = free_;
    free_ = slot->next;
    return slot;
  }
  if (next_ == end_) {
    std::size_t bytes = size_ * nextSlab_;
    slabs_.reserve(slabs_.size() + 1);  // so the slab is never lost to a failed push
    next_ = static_cast<std::byte*>(::operator new(bytes, std::align_val_t{align_}));
    slabs_.push_back(next_);
    end_ = next_ + bytes;
    nextSlab_ = std::min(nextSlab_ * 2, kMaxSlabSlots);
  }
  void* slot = next_;
  next_ += size_;
  return slot;
}

void SlabPool::deallocate(void* p) noexcept {
  std::lock_guard lock(mutex_);
  auto* slot = static_cast<FreeSlot*>(p);
  slot->next = free_;
  free_ = slot;
}

}  // namespace mw::detail
