// Buffers whose memory comes from the system as zero pages: a large buffer
// costs no resident memory until it is written to.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace tallow {

/// Memory from calloc: large blocks come from the system as zero pages, so
/// a buffer costs no resident memory until it is written to (a black
/// surface, the unused tail of a fixed-size buffer).
/// Value-initialising an element is therefore a no-op: size such a buffer
/// once, and make a new one rather than grow it again after it shrank.
template <typename T>
struct ZeroPageAllocator {
  using value_type = T;
  ZeroPageAllocator() = default;
  template <typename U>
  ZeroPageAllocator(const ZeroPageAllocator<U>&) {}
  T* allocate(size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { std::free(p); }
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const ZeroPageAllocator<U>&) const { return true; }
};

}  // namespace tallow
