/*
 * Puts a counting X error handler in place while the outermost trap on a thread lives; Failed
 * compares a process-wide count with the count at the trap's start. Nested traps install nothing
 * and only record their own start, so each sees errors since it began.
 */
#include "XErrorTrap.h"

#include <X11/Xlib.h>

#include <atomic>

namespace iplug
{
namespace igraphics
{

namespace
{
std::atomic<int> gErrors{0};
thread_local int tDepth = 0;

int CountError(Display*, XErrorEvent*)
{
  gErrors.fetch_add(1, std::memory_order_relaxed);
  return 0;
}
} // namespace

XErrorTrap::XErrorTrap(Display* display)
    : mDisplay(display), mErrorsAtStart(gErrors.load(std::memory_order_relaxed)),
      mOutermost(tDepth == 0 && display != nullptr)
{
  ++tDepth;
  if (mOutermost)
  {
    if (mDisplay)
      XSync(mDisplay, False); // errors of earlier requests are not ours to hide
    // The replaced handler is kept for the destructor to put back.
    mPrevious = reinterpret_cast<int (*)(Display*, void*)>(XSetErrorHandler(CountError));
  }
}

XErrorTrap::~XErrorTrap()
{
  --tDepth;
  if (!mOutermost)
    return;
  // Syncing before restoring lets errors of requests made inside the trap reach the counter, not
  // the old handler.
  if (mDisplay)
    XSync(mDisplay, False);
  XSetErrorHandler(reinterpret_cast<XErrorHandler>(mPrevious));
}

bool XErrorTrap::Failed()
{
  if (mDisplay)
    XSync(mDisplay, False);
  return gErrors.load(std::memory_order_relaxed) != mErrorsAtStart;
}

} // namespace igraphics
} // namespace iplug
