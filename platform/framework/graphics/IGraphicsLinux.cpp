/*
 * Runs the editor surface on X11. OpenWindow connects to the display and, under an error trap,
 * creates a child or top-level window carrying the XEmbed info property, with a Cairo Xlib surface
 * over it. The host's loop calls ProcessEvents and OnIdleTick, which drain pending X events and
 * turn them into mouse, wheel, key and close-request calls, dividing pixels by the draw scale to
 * get design units. Drawing happens in the base class's image, and Paint copies that image onto
 * the window on exposure and on each ready frame. CloseWindow releases the surface, window and
 * cursors before closing the display connection.
 */
#include "IGraphicsLinux.h"

#include "XErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cmath>

namespace iplug
{
namespace igraphics
{

namespace
{
// A second press of the same button counts as a double click when it comes within 400 ms of server
// time and within 4 design units on each axis of the first press (see the ButtonPress case).
constexpr unsigned long kDoubleClickMs = 400;
constexpr float kDoubleClickSlop = 4.f;
// Flags word of _XEMBED_INFO; bit 0 asks the embedder to map the window.
constexpr long kXEmbedMapped = 1;

// Left and right come from the caller because an X press's state mask describes the buttons before
// the event, not the one just pressed; Mod1 is taken as Alt.
IMouseMod ModFromState(unsigned int state, bool left, bool right)
{
  return IMouseMod(left, right, (state & ShiftMask) != 0, (state & ControlMask) != 0,
                   (state & Mod1Mask) != 0);
}

// Maps special keys only; any other keysym, printable ones included, gives Unknown, so the caller
// falls back to the text XLookupString produced.
EKey KeyFromSym(KeySym sym)
{
  switch (sym)
  {
  case XK_Return:
  case XK_KP_Enter:
    return EKey::Return;
  case XK_Escape:
    return EKey::Escape;
  case XK_BackSpace:
    return EKey::Backspace;
  case XK_Delete:
    return EKey::Delete;
  case XK_Left:
    return EKey::Left;
  case XK_Right:
    return EKey::Right;
  case XK_Up:
    return EKey::Up;
  case XK_Down:
    return EKey::Down;
  case XK_Home:
    return EKey::Home;
  case XK_End:
    return EKey::End;
  case XK_Tab:
    return EKey::Tab;
  default:
    return EKey::Unknown;
  }
}

// Both diagonal resize cursors share XC_sizing, and any cursor not listed falls back to the left
// pointer.
unsigned int FontCursorFor(ECursor cursor)
{
  switch (cursor)
  {
  case ECursor::IBEAM:
    return XC_xterm;
  case ECursor::WAIT:
    return XC_watch;
  case ECursor::CROSS:
    return XC_crosshair;
  case ECursor::UPARROW:
    return XC_sb_up_arrow;
  case ECursor::SIZENWSE:
  case ECursor::SIZENESW:
    return XC_sizing;
  case ECursor::SIZEWE:
    return XC_sb_h_double_arrow;
  case ECursor::SIZENS:
    return XC_sb_v_double_arrow;
  case ECursor::SIZEALL:
    return XC_fleur;
  case ECursor::INO:
    return XC_X_cursor;
  case ECursor::HAND:
    return XC_hand2;
  case ECursor::ARROW:
  default:
    return XC_left_ptr;
  }
}
} // namespace

IGraphicsLinux::IGraphicsLinux(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphicsCairo(dlg, w, h, fps, scale)
{
}

// Without an open display, CloseWindow only clears mWindowOpen, so destroying a surface that never
// opened a window frees nothing.
IGraphicsLinux::~IGraphicsLinux()
{
  CloseWindow();
}

bool IGraphicsLinux::OpenWindow(void* parent)
{
  // Reopening first tears down the previous window and display connection.
  if (mWindow)
    CloseWindow();
  mDisplay = XOpenDisplay(nullptr);
  if (!mDisplay)
  {
    // Without a display a surface of its own still works, drawing into its image only.
    mWindowOpen = parent == nullptr;
    return mWindowOpen;
  }
  bool created = false;
  {
    // The trap spans window creation so that an X error raised by those requests, such as a parent
    // id that is not a window, shows up in Failed() and makes the open fail.
    XErrorTrap trap(mDisplay);
    created = CreateWindow(parent) && !trap.Failed();
  }
  if (!created)
  {
    // The parent is gone or was never a window.
    CloseWindow();
    return false;
  }
  return true;
}

bool IGraphicsLinux::CreateWindow(void* parent)
{
  const int screen = DefaultScreen(mDisplay);
  // A host parent arrives as an X window id cast to a pointer; without one the window goes under
  // the screen's root and is top-level.
  const Window parentWindow =
      parent ? static_cast<Window>(reinterpret_cast<uintptr_t>(parent)) : RootWindow(mDisplay, screen);

  XSetWindowAttributes attrs{};
  attrs.background_pixel = BlackPixel(mDisplay, screen);
  attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                     LeaveWindowMask | EnterWindowMask | StructureNotifyMask | FocusChangeMask;
  // The window is created in pixels (WindowWidth/WindowHeight), while event coordinates are later
  // divided by the draw scale to get design units.
  mWindow = XCreateWindow(mDisplay, parentWindow, 0, 0, static_cast<unsigned>(WindowWidth()),
                          static_cast<unsigned>(WindowHeight()), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixel | CWEventMask, &attrs);
  if (!mWindow)
    return false;

  // XEmbed: protocol version 0, mapped.
  const Atom embedInfo = XInternAtom(mDisplay, "_XEMBED_INFO", False);
  const long info[2] = {0, kXEmbedMapped};
  XChangeProperty(mDisplay, mWindow, embedInfo, embedInfo, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(info), 2);
  // Only a top-level window deals with a window manager, so only it registers WM_DELETE_WINDOW;
  // the close then arrives as a ClientMessage that sets mCloseRequested.
  if (!parent)
  {
    Atom del = XInternAtom(mDisplay, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(mDisplay, mWindow, &del, 1);
    mDeleteAtom = del;
  }

  mWindowSurface = cairo_xlib_surface_create(mDisplay, mWindow, DefaultVisual(mDisplay, screen),
                                             WindowWidth(), WindowHeight());
  // With the device scale equal to the draw scale, one design unit covers GetDrawScale() pixels,
  // e.g. a 10-unit line spans 15 pixels at scale 1.5.
  cairo_surface_set_device_scale(static_cast<cairo_surface_t*>(mWindowSurface), GetDrawScale(),
                                 GetDrawScale());
  // Reset before mapping so that a reopened window does not inherit a close request from the
  // previous one.
  mCloseRequested = false;
  mWindowOpen = true;
  XMapWindow(mDisplay, mWindow);
  // Must come after mWindow is set, since ApplyCursor returns early without a window.
  ApplyCursor();
  return true;
}

void IGraphicsLinux::CloseWindow()
{
  // Cleared before the display check so the case without a display is also marked closed.
  mWindowOpen = false;
  if (!mDisplay)
    return;
  {
    // Resources are freed under the trap, before the display they belong to is closed.
    XErrorTrap trap(mDisplay);
    ReleaseWindow();
  }
  XCloseDisplay(mDisplay);
  mDisplay = nullptr;
}

// The Cairo surface goes before the window it draws to; the ids are zeroed afterwards so a second
// call frees nothing.
void IGraphicsLinux::ReleaseWindow()
{
  if (mWindowSurface)
  {
    cairo_surface_destroy(static_cast<cairo_surface_t*>(mWindowSurface));
    mWindowSurface = nullptr;
  }
  if (mWindow)
    XDestroyWindow(mDisplay, mWindow);
  if (mCursor)
    XFreeCursor(mDisplay, mCursor);
  if (mBlankCursor)
    XFreeCursor(mDisplay, mBlankCursor);
  mWindow = 0;
  mCursor = 0;
  mBlankCursor = 0;
}

int IGraphicsLinux::ConnectionFD() const noexcept
{
  // -1 tells the host's loop there is nothing to watch before OpenWindow or after CloseWindow.
  return mDisplay ? ConnectionNumber(mDisplay) : -1;
}

void IGraphicsLinux::ProcessEvents()
{
  XErrorTrap trap(mDisplay);
  // XPending does not block, so this handles only what has already arrived and returns control to
  // the host loop once the queue is empty.
  while (mDisplay && XPending(mDisplay) > 0)
  {
    XEvent event;
    XNextEvent(mDisplay, &event);
    HandleEvent(&event);
  }
}

void IGraphicsLinux::OnIdleTick()
{
  XErrorTrap trap(mDisplay);
  ProcessEvents();
  IGraphics::OnIdleTick();
}

void IGraphicsLinux::HandleEvent(void* raw)
{
  XEvent& e = *static_cast<XEvent*>(raw);
  const float scale = GetDrawScale();
  switch (e.type)
  {
  case Expose:
    // Only the last Expose of a series (count 0) repaints, so one paint covers every exposed
    // rectangle; when Draw() returns false, the existing image is copied to the window directly.
    if (e.xexpose.count == 0)
    {
      if (!Draw())
        Paint();
    }
    break;
  case ButtonPress:
  {
    // X reports pixels; dividing by the draw scale gives design units, e.g. x = 300 at scale 1.5
    // becomes 200.
    const float x = e.xbutton.x / scale, y = e.xbutton.y / scale;
    const unsigned int b = e.xbutton.button;
    // Buttons 4 and 5 are the wheel: 4 scrolls by +1 and 5 by -1, and neither starts a click or
    // touches the double-click state.
    if (b == Button4 || b == Button5)
    {
      OnMouseWheel(x, y, ModFromState(e.xbutton.state, false, false), b == Button4 ? 1.f : -1.f);
      break;
    }
    // A click takes keyboard focus so that key presses reach this window.
    XSetInputFocus(mDisplay, mWindow, RevertToParent, CurrentTime);
    const IMouseMod mod = ModFromState(e.xbutton.state, b == Button1, b == Button3);
    // Example: a first press at server time 1000 and a second at 1350 with a 3-unit move give 350
    // <= 400 and 3 <= 4, so the second press is a double click.
    const bool dbl = b == mLastClickButton && e.xbutton.time - mLastClickTime <= kDoubleClickMs &&
                     std::fabs(x - mLastClickX) <= kDoubleClickSlop &&
                     std::fabs(y - mLastClickY) <= kDoubleClickSlop;
    if (dbl)
    {
      // Cleared so that a third quick press starts a new single click instead of a second double
      // click.
      mLastClickButton = 0;
      OnMouseDblClick(x, y, mod);
    }
    else
    {
      mLastClickButton = b;
      mLastClickTime = e.xbutton.time;
      mLastClickX = x;
      mLastClickY = y;
      OnMouseDown(x, y, mod);
    }
    // Drag deltas in the MotionNotify case are measured from this point.
    mLastX = x;
    mLastY = y;
    break;
  }
  case ButtonRelease:
  {
    const unsigned int b = e.xbutton.button;
    if (b == Button4 || b == Button5)
      break;
    OnMouseUp(e.xbutton.x / scale, e.xbutton.y / scale,
              ModFromState(e.xbutton.state, b == Button1, b == Button3));
    break;
  }
  case MotionNotify:
  {
    const float x = e.xmotion.x / scale, y = e.xmotion.y / scale;
    const unsigned int st = e.xmotion.state;
    // Motion with left or right held is a drag, with the delta taken from the last press or
    // motion, e.g. moving from x = 100 to x = 104 gives dX = 4.
    if (st & (Button1Mask | Button3Mask))
      OnMouseDrag(x, y, x - mLastX, y - mLastY,
                  ModFromState(st, (st & Button1Mask) != 0, (st & Button3Mask) != 0));
    else
      OnMouseOver(x, y, ModFromState(st, false, false));
    mLastX = x;
    mLastY = y;
    break;
  }
  case LeaveNotify:
    // A crossing while left or right is held does not count as leaving; the press's implicit grab
    // keeps motion events arriving, so the drag carries on.
    if (!(e.xcrossing.state & (Button1Mask | Button3Mask)))
      OnMouseOut();
    break;
  case KeyPress:
  {
    // One byte is kept free for the terminator written below.
    char text[32] = {};
    KeySym sym = 0;
    const int n = XLookupString(&e.xkey, text, sizeof(text) - 1, &sym, nullptr);
    const EKey key = KeyFromSym(sym);
    // Special keys take priority over text, e.g. Return yields EKey::Return even though
    // XLookupString also produces a character for it.
    if (key != EKey::Unknown)
      OnKeyDown(key);
    else if (n > 0)
    {
      text[n] = '\0';
      OnKeyDown(EKey::Text, text);
    }
    break;
  }
  case ClientMessage:
    // Only the window manager's close request is acted on. mDeleteAtom stays 0 for embedded
    // windows, so they never match.
    if (mDeleteAtom && static_cast<unsigned long>(e.xclient.data.l[0]) == mDeleteAtom)
      mCloseRequested = true;
    break;
  default:
    break;
  }
}

void IGraphicsLinux::Paint()
{
  // There is nothing to show before both a window and an image exist.
  if (!mWindowSurface || !ImageSurface())
    return;
  cairo_t* cr = cairo_create(static_cast<cairo_surface_t*>(mWindowSurface));
  cairo_set_source_surface(cr, ImageSurface(), 0., 0.);
  // SOURCE replaces the window's pixels, alpha included, instead of blending the new frame over
  // the old one.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The Cairo flush hands pending drawing to Xlib, and XFlush sends it to the server, since
  // nothing else here forces the request buffer out.
  cairo_surface_flush(static_cast<cairo_surface_t*>(mWindowSurface));
  XFlush(mDisplay);
}

void IGraphicsLinux::PlatformFrameReady()
{
  XErrorTrap trap(mDisplay);
  Paint();
}

void IGraphicsLinux::PlatformResized()
{
  XErrorTrap trap(mDisplay);
  const int w = WindowWidth(), h = WindowHeight();
  // Without a window only the host callback runs.
  if (mDisplay && mWindow)
  {
    XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(w), static_cast<unsigned>(h));
    // The Cairo surface must follow the window size or drawing stays clipped to the old size; the
    // device scale is set again because the draw scale may have changed.
    cairo_xlib_surface_set_size(static_cast<cairo_surface_t*>(mWindowSurface), w, h);
    cairo_surface_set_device_scale(static_cast<cairo_surface_t*>(mWindowSurface), GetDrawScale(),
                                   GetDrawScale());
    XFlush(mDisplay);
  }
  if (mResizeRequest)
    mResizeRequest(w, h);
}

void IGraphicsLinux::ApplyCursor()
{
  if (!mDisplay || !mWindow)
    return;
  // The hidden cursor is built from a 1x1 empty bitmap, created once and kept until ReleaseWindow.
  if (IsCursorHidden())
  {
    if (!mBlankCursor)
    {
      static const char empty[1] = {0};
      Pixmap bitmap = XCreateBitmapFromData(mDisplay, mWindow, empty, 1, 1);
      XColor black{};
      mBlankCursor = XCreatePixmapCursor(mDisplay, bitmap, bitmap, &black, &black, 0, 0);
      XFreePixmap(mDisplay, bitmap);
    }
    XDefineCursor(mDisplay, mWindow, mBlankCursor);
  }
  else
  {
    // The previous font cursor is freed before a new one is made, so at most one is held.
    if (mCursor)
      XFreeCursor(mDisplay, mCursor);
    mCursor = XCreateFontCursor(mDisplay, FontCursorFor(GetMouseCursor()));
    XDefineCursor(mDisplay, mWindow, mCursor);
  }
  XFlush(mDisplay);
}

// The argument is unused: ApplyCursor reads the current cursor and hidden state from the base
// class.
void IGraphicsLinux::PlatformSetCursor(ECursor)
{
  XErrorTrap trap(mDisplay);
  ApplyCursor();
}

void IGraphicsLinux::PlatformHideCursor(bool)
{
  XErrorTrap trap(mDisplay);
  ApplyCursor();
}

} // namespace igraphics
} // namespace iplug
