#pragma once

typedef struct _XDisplay Display;

namespace iplug
{
namespace igraphics
{

/** While alive, X protocol errors of our own requests are counted instead of reaching Xlib's default handler,
 *  which would end the host's process: a host may destroy its window (and our child with it) before it closes
 *  the editor. Nested traps share the outermost one. UI thread. */
class XErrorTrap
{
public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  /** Waits for every request sent so far; true when one of them failed since the trap began. */
  bool Failed();

private:
  Display* mDisplay;
  int (*mPrevious)(Display*, void*) = nullptr;
  int mErrorsAtStart;
  bool mOutermost;
};

} // namespace igraphics
} // namespace iplug
