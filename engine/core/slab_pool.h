#pragma once
// Objects and components of one class side by side, in the order they were made: the frame
// passes walk them in that order, so they read memory in sequence instead of all over the heap.
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace mw {
namespace detail {

// Fixed-size slots carved from ever larger slabs; freed slots are reused, slabs are kept.
class SlabPool {
 public:
  SlabPool(std::size_t size, std::size_t align);
  ~SlabPool();
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;
  void* allocate();
  void deallocate(void* p) noexcept;

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  std::mutex mutex_;
  std::size_t size_;
  std::size_t align_;
  std::size_t nextSlab_ = 64;  // slots in the next slab
  FreeSlot* free_ = nullptr;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  std::vector<std::byte*> slabs_;
};

// The sanitizers keep their own heap, so they still see every overrun and use after free.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
#else
inline constexpr bool kPooled = true;
#endif

template <class T>
SlabPool& slabPoolOf() {
  // Never destroyed: a shared pointer held by a static may let go after exit has begun.
  static SlabPool* pool = new SlabPool(sizeof(T), alignof(T));
  return *pool;
}

// For allocate_shared: the block it asks for (count and object together) is one slot of
// a pool of its own, so each class gets a pool.
template <class T>
struct SlabAllocator {
  using value_type = T;
  SlabAllocator() = default;
  template <class U>
  SlabAllocator(const SlabAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (kPooled && n == 1) return static_cast<T*>(slabPoolOf<T>().allocate());
    return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (kPooled && n == 1) return slabPoolOf<T>().deallocate(p);
    // Unsized: not every compiler declares the sized form by default.
    ::operator delete(p, std::align_val_t{alignof(T)});
  }
  template <class U>
  bool operator==(const SlabAllocator<U>&) const noexcept { return true; }
};

}  // namespace detail

/// make_shared, with the object in its class's pool.
template <class T, class... Args>
std::shared_ptr<T> makePooled(Args&&... args) {
  return std::allocate_shared<T>(detail::SlabAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace mw
