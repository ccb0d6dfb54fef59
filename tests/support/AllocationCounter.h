#pragma once

// Replaces the global allocation functions to count what chosen threads allocate. The definitions below are
// the program's own: include this in one source file of a test program of its own.

#include <atomic>
#include <cstdlib>
#include <new>

namespace vctest
{
/** Up while the calling thread's allocations are counted. */
inline thread_local bool tCounting = false;
/** Allocations counted so far, from every counting thread. */
inline std::atomic<long> gCounted{0};
/** Up: the calling thread's next throwing operator new fails with bad_alloc (then it drops again). */
inline thread_local bool tFailNextNew = false;
/** Above 0: the calling thread's throwing operator new fails with bad_alloc once this many more have
 *  succeeded (0: the next one fails; then it drops to -1, off). */
inline thread_local int tNewsBeforeFailure = -1;
/** Set: called (once, then cleared) at the calling thread's next throwing operator new, before it
 *  allocates; lets a test stop a thread at a known point. It must not allocate. */
inline thread_local void (*tBeforeNextNew)() noexcept = nullptr;

/** Counts the calling thread's allocations while it lives: the thread stands for an audio thread. */
struct CountingScope
{
  CountingScope() noexcept { tCounting = true; }
  ~CountingScope() { tCounting = false; }
  CountingScope(const CountingScope&) = delete;
  CountingScope& operator=(const CountingScope&) = delete;
};

inline void Count() noexcept
{
  if (tCounting)
    gCounted.fetch_add(1, std::memory_order_relaxed);
}

// Kept out of line so the compiler does not pair an inlined free with the new expression it came from.
[[gnu::noinline]] inline void* Acquire(std::size_t size) noexcept
{
  Count();
  return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] inline void Release(void* p) noexcept
{
  std::free(p);
}
} // namespace vctest

void* operator new(std::size_t size)
{
  if (auto hook = vctest::tBeforeNextNew)
  {
    vctest::tBeforeNextNew = nullptr;
    hook();
  }
  if (vctest::tFailNextNew || vctest::tNewsBeforeFailure == 0)
  {
    vctest::tFailNextNew = false;
    vctest::tNewsBeforeFailure = -1;
    throw std::bad_alloc();
  }
  if (vctest::tNewsBeforeFailure > 0)
    --vctest::tNewsBeforeFailure;
  if (void* p = vctest::Acquire(size))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
  return vctest::Acquire(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
  return vctest::Acquire(size);
}
void operator delete(void* p) noexcept
{
  vctest::Release(p);
}
void operator delete[](void* p) noexcept
{
  vctest::Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
  vctest::Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
  vctest::Release(p);
}

#if !defined(VC_SANITIZED)
// The C allocator too (the sanitizer build keeps its own).
extern "C"
{
  void* __libc_malloc(std::size_t);
  void* __libc_calloc(std::size_t, std::size_t);
  void* __libc_realloc(void*, std::size_t);

  void* malloc(std::size_t size)
  {
    vctest::Count();
    return __libc_malloc(size);
  }
  void* calloc(std::size_t n, std::size_t size)
  {
    vctest::Count();
    return __libc_calloc(n, size);
  }
  void* realloc(void* p, std::size_t size)
  {
    vctest::Count();
    return __libc_realloc(p, size);
  }
}
#endif
