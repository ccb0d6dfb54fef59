/*
 * Gives a plug-in editor an X11 window and drives it like a user. Pointer and key input is faked
 * through XTest, and each input is followed by a pause. During the pause Run drains the host's X
 * events and hands Serve the deadline. The constructor needs a reachable display with XTest.
 * CreateHostWindow must come before input and Screenshot, which copies the window into a cairo
 * surface and writes it as PNG.
 */
#include "HostedEditor.h"

#include "PngFile.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace vchost
{
namespace
{
// Pause after each input so the editor has read and drawn it.
constexpr int kSettleMs = 40;
} // namespace

HostedEditor::HostedEditor()
{
  // XOpenDisplay(nullptr) uses DISPLAY. On failure the message tells apart an unset or empty
  // DISPLAY from an unreachable server.
  mDisplay = XOpenDisplay(nullptr);
  if (!mDisplay)
  {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
      throw std::runtime_error("no X display (set DISPLAY, or use --xvfb)");
    throw std::runtime_error(std::string("cannot reach the X server of DISPLAY=") + name +
                             " (is it running? --xvfb starts a private one)");
  }
  int event = 0, error = 0, major = 0, minor = 0;
  // Every input method depends on XTest. The display is closed here because a throwing constructor
  // never reaches the destructor.
  if (!XTestQueryExtension(mDisplay, &event, &error, &major, &minor))
  {
    XCloseDisplay(mDisplay);
    throw std::runtime_error("the X server has no XTest extension");
  }
}

HostedEditor::~HostedEditor()
{
  DestroyHostWindow();
  XCloseDisplay(mDisplay);
}

void HostedEditor::CreateHostWindow(int width, int height)
{
  // Sizes are clamped to at least 1 because X refuses zero-sized windows; a 0x300 request makes a
  // 1x300 window.
  mWidth = std::max(1, width);
  mHeight = std::max(1, height);
  mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, static_cast<unsigned>(mWidth),
                                static_cast<unsigned>(mHeight), 0, 0, 0);
  XStoreName(mDisplay, mWindow, "plughost editor");
  XMapRaised(mDisplay, mWindow);
  // XSync waits until the server has made and mapped the window before the caller goes on.
  XSync(mDisplay, False);
}

void HostedEditor::DestroyHostWindow()
{
  if (!mWindow)
    return;
  XDestroyWindow(mDisplay, mWindow);
  XSync(mDisplay, False);
  // Clearing mWindow makes a second call, such as the destructor's, do nothing.
  mWindow = 0;
}

void HostedEditor::ResizeHostWindow(int width, int height)
{
  mWidth = std::max(1, width);
  mHeight = std::max(1, height);
  if (mWindow)
    XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight));
  // The stored size is what Screenshot captures, so it is updated even when there is no window.
  XSync(mDisplay, False);
}

void HostedEditor::Run(int milliseconds)
{
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  // The do-while means Run(0) still drains pending events and calls Serve once.
  do
  {
    // The host's own window events (nothing to do with them but to take them).
    while (XPending(mDisplay))
    {
      XEvent e;
      XNextEvent(mDisplay, &e);
    }
    Serve(end);
  } while (Clock::now() < end);
}

bool HostedEditor::RunUntil(const std::function<bool()>& done, int timeoutMs)
{
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done())
  {
    if (Clock::now() >= end)
      return false;
    // Polls in 10 ms slices, so done is checked about every 10 ms plus whatever Serve takes. False
    // means the timeout came first.
    Run(10);
  }
  return true;
}

void HostedEditor::MoveTo(int x, int y)
{
  int rootX = 0, rootY = 0;
  Window child = 0;
  // XTest moves the pointer in root-window coordinates, so window coordinates are translated
  // first.
  XTranslateCoordinates(mDisplay, mWindow, DefaultRootWindow(mDisplay), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(mDisplay, -1, rootX, rootY, CurrentTime);
  XSync(mDisplay, False);
}

void HostedEditor::Modifiers(int modifiers, bool press)
{
  // Bit 0 is Shift, bit 1 Control, bit 2 Alt; a value of 3 presses Shift and Control.
  const KeySym keys[] = {XK_Shift_L, XK_Control_L, XK_Alt_L};
  for (int i = 0; i < 3; ++i)
    if (modifiers & (1 << i))
      XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, keys[i]), press, CurrentTime);
  XSync(mDisplay, False);
}

void HostedEditor::Click(int x, int y, int button, int modifiers)
{
  MoveTo(x, y);
  Run(kSettleMs);
  // Modifiers go down before the button and come up after it, so they are held through the click.
  Modifiers(modifiers, true);
  XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(button), False, CurrentTime);
  Modifiers(modifiers, false);
  XSync(mDisplay, False);
  // A longer pause after release lets the editor act on the click and redraw.
  Run(kSettleMs * 3);
}

void HostedEditor::DoubleClick(int x, int y)
{
  MoveTo(x, y);
  Run(kSettleMs);
  // Two press-release pairs are sent back to back with no pause between them.
  for (int i = 0; i < 2; ++i)
  {
    XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
    XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
  }
  XSync(mDisplay, False);
  Run(kSettleMs * 3);
}

void HostedEditor::Drag(int x1, int y1, int x2, int y2, int modifiers)
{
  MoveTo(x1, y1);
  Run(kSettleMs);
  Modifiers(modifiers, true);
  XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
  XSync(mDisplay, False);
  Run(kSettleMs);
  constexpr int kSteps = 10;
  for (int i = 1; i <= kSteps; ++i)
  {
    // Ten steps with integer division; from x 0 to 25 the positions are 2, 5, 7, and so on up to
    // 25.
    MoveTo(x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * i / kSteps);
    Run(10);
  }
  XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
  Modifiers(modifiers, false);
  XSync(mDisplay, False);
  Run(kSettleMs * 3);
}

void HostedEditor::PressKeysym(unsigned long keysym, bool shift)
{
  const KeyCode code = XKeysymToKeycode(mDisplay, keysym);
  // A keysym with no key in the current keyboard map gives keycode 0 and is skipped without error.
  if (code == 0)
    return;
  if (shift)
    XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, XK_Shift_L), True, CurrentTime);
  XTestFakeKeyEvent(mDisplay, code, True, CurrentTime);
  XTestFakeKeyEvent(mDisplay, code, False, CurrentTime);
  if (shift)
    XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, XK_Shift_L), False, CurrentTime);
  XSync(mDisplay, False);
  Run(kSettleMs / 2);
}

void HostedEditor::Type(const std::string& text)
{
  for (char c : text)
  {
    KeySym sym = NoSymbol;
    bool shift = false;
    // Only letters, digits, period, comma, minus, slash and space are typed; any other character
    // is dropped.
    if (c >= 'a' && c <= 'z')
      sym = XK_a + (c - 'a');
    else if (c >= 'A' && c <= 'Z')
    {
      // Uppercase letters are typed as the lowercase key with Shift held.
      sym = XK_a + (c - 'A');
      shift = true;
    }
    else if (c >= '0' && c <= '9')
      sym = XK_0 + (c - '0');
    else if (c == '.')
      sym = XK_period;
    else if (c == ',')
      sym = XK_comma;
    else if (c == '-')
      sym = XK_minus;
    else if (c == '/')
      sym = XK_slash;
    else if (c == ' ')
      sym = XK_space;
    if (sym != NoSymbol)
      PressKeysym(sym, shift);
  }
  Run(kSettleMs);
}

void HostedEditor::Key(const std::string& name)
{
  // Takes X keysym names such as "Return". Unlike Type, an unknown name throws instead of being
  // skipped.
  const KeySym sym = XStringToKeysym(name.c_str());
  if (sym == NoSymbol)
    throw std::runtime_error("unknown key \"" + name + "\"");
  PressKeysym(sym, false);
  Run(kSettleMs);
}

bool HostedEditor::Screenshot(const std::string& path, std::string* error)
{
  if (!mWindow)
  {
    if (error)
      *error = "the editor is not open";
    return false;
  }
  XSync(mDisplay, False);
  // Captures the window at its stored size from the top-left corner.
  XImage* image = XGetImage(mDisplay, mWindow, 0, 0, static_cast<unsigned>(mWidth),
                            static_cast<unsigned>(mHeight), AllPlanes, ZPixmap);
  if (!image)
  {
    if (error)
      *error = "the X server gave no picture of the window";
    return false;
  }
  cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, mWidth, mHeight);
  unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  for (int y = 0; y < mHeight; ++y)
  {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < mWidth; ++x)
    {
      const unsigned long p = XGetPixel(image, x, y);
      // Each channel is masked, then shifted down by the position of its mask's lowest set bit; a
      // red mask of 0xFF0000 gives a shift of 16.
      const uint32_t r = static_cast<uint32_t>((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
      const uint32_t g = static_cast<uint32_t>((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
      const uint32_t b = static_cast<uint32_t>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
      // RGB24 keeps red, green and blue in the low 24 bits of a native 32-bit word.
      row[x] = (r << 16) | (g << 8) | b;
    }
  }
  // Cairo must be told after its pixel memory has been written directly.
  cairo_surface_mark_dirty(png);
  XDestroyImage(image);
  const bool ok = vcfiles::WritePngReplacing(png, path, error);
  cairo_surface_destroy(png);
  return ok;
}

} // namespace vchost
