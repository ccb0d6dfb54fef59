#pragma once

#include "FUnknown.h"

#include <utility>

namespace Steinberg
{
/** Holds one reference to an interface and releases it when it goes. */
template <class T>
class ComPtr
{
public:
  ComPtr() noexcept = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr& other) noexcept : mPtr(other.mPtr)
  {
    if (mPtr)
      mPtr->addRef();
  }
  ComPtr(ComPtr&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept
  {
    std::swap(mPtr, other.mPtr);
    return *this;
  }

  /** Takes over a reference the caller already owns. */
  static ComPtr adopt(T* p) noexcept
  {
    ComPtr c;
    c.mPtr = p;
    return c;
  }
  /** Adds a reference of its own. */
  static ComPtr share(T* p) noexcept
  {
    if (p)
      p->addRef();
    return adopt(p);
  }
  /** Asks an object for interface T; empty when it has none. */
  static ComPtr query(FUnknown* from) noexcept
  {
    void* obj = nullptr;
    if (from && from->queryInterface(T::iid.data(), &obj) == kResultOk && obj)
      return adopt(static_cast<T*>(obj));
    return {};
  }

  void reset() noexcept
  {
    if (T* p = std::exchange(mPtr, nullptr))
      p->release();
  }
  T* get() const noexcept { return mPtr; }
  T* operator->() const noexcept { return mPtr; }
  explicit operator bool() const noexcept { return mPtr != nullptr; }

private:
  T* mPtr = nullptr;
};
} // namespace Steinberg
