#include "Vst3Editor.h"

#include "Vst3Plugin.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <algorithm>
#include <poll.h>
#include <stdexcept>

using namespace Steinberg;

namespace vchost
{
namespace
{
constexpr const char* kPlatformType = "X11EmbedWindowID";
// Pause after each input so the view has read and drawn it.
constexpr int kSettleMs = 40;
} // namespace

Vst3Editor::Vst3Editor(Vst3Plugin& plugin) : mPlugin(plugin)
{
  mDisplay = XOpenDisplay(nullptr);
  if (!mDisplay)
    throw std::runtime_error("no X display (set DISPLAY, or use --xvfb)");
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(mDisplay, &event, &error, &major, &minor))
  {
    XCloseDisplay(mDisplay);
    throw std::runtime_error("the X server has no XTest extension");
  }
}

Vst3Editor::~Vst3Editor()
{
  Close();
  XCloseDisplay(mDisplay);
}

void Vst3Editor::Open()
{
  if (mView)
    return;
  IPlugView* view = mPlugin.Controller()->createView(Vst::ViewType::kEditor);
  if (!view)
    throw std::runtime_error("the plug-in has no editor view");
  mView = ComPtr<IPlugView>::adopt(view);
  if (mView->isPlatformTypeSupported(kPlatformType) != kResultTrue)
  {
    mView.reset();
    throw std::runtime_error("the editor does not support X11 embedding");
  }
  mView->setFrame(this);
  ViewRect rect;
  mView->getSize(&rect);
  mWidth = std::max(1, rect.getWidth());
  mHeight = std::max(1, rect.getHeight());

  mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, static_cast<unsigned>(mWidth),
                                static_cast<unsigned>(mHeight), 0, 0, 0);
  XStoreName(mDisplay, mWindow, "plughost editor");
  XMapRaised(mDisplay, mWindow);
  XSync(mDisplay, False);

  if (mView->attached(reinterpret_cast<void*>(mWindow), kPlatformType) != kResultOk)
  {
    mView->setFrame(nullptr);
    mView.reset();
    XDestroyWindow(mDisplay, mWindow);
    mWindow = 0;
    throw std::runtime_error("the editor could not open in the host window");
  }
  Run(150);
}

void Vst3Editor::Close()
{
  if (!mView)
    return;
  mView->removed();
  mView->setFrame(nullptr);
  mView.reset();
  mFdHandlers.clear();
  mTimers.clear();
  XDestroyWindow(mDisplay, mWindow);
  XSync(mDisplay, False);
  mWindow = 0;
}

void Vst3Editor::Run(int milliseconds)
{
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;)
  {
    while (XPending(mDisplay))
    {
      XEvent e;
      XNextEvent(mDisplay, &e);
    }
    Clock::time_point now = Clock::now();
    Clock::time_point wake = end;
    for (const Timer& t : mTimers)
      wake = std::min(wake, t.next);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();

    std::vector<FdHandler> handlers = mFdHandlers;
    std::vector<pollfd> fds;
    for (const FdHandler& h : handlers)
      fds.push_back({h.fd, POLLIN, 0});
    poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, wait)));
    for (size_t i = 0; i < fds.size(); ++i)
    {
      // A handler may have gone during an earlier call.
      const bool still = std::any_of(mFdHandlers.begin(), mFdHandlers.end(),
                                     [&](const FdHandler& h) { return h.handler == handlers[i].handler; });
      if (still && (fds[i].revents & POLLIN))
        handlers[i].handler->onFDIsSet(handlers[i].fd);
    }

    now = Clock::now();
    std::vector<Timer> due;
    for (Timer& t : mTimers)
      if (t.next <= now)
      {
        due.push_back(t);
        t.next = std::max(t.next + t.interval, now);
      }
    for (const Timer& t : due)
    {
      const bool still =
          std::any_of(mTimers.begin(), mTimers.end(), [&](const Timer& x) { return x.handler == t.handler; });
      if (still)
        t.handler->onTimer();
    }
    if (Clock::now() >= end)
      break;
  }
}

bool Vst3Editor::RunUntil(const std::function<bool()>& done, int timeoutMs)
{
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done())
  {
    if (Clock::now() >= end)
      return false;
    Run(10);
  }
  return true;
}

void Vst3Editor::MoveTo(int x, int y)
{
  int rootX = 0, rootY = 0;
  Window child = 0;
  XTranslateCoordinates(mDisplay, mWindow, DefaultRootWindow(mDisplay), x, y, &rootX, &rootY, &child);
  XTestFakeMotionEvent(mDisplay, -1, rootX, rootY, CurrentTime);
  XSync(mDisplay, False);
}

void Vst3Editor::Modifiers(int modifiers, bool press)
{
  const KeySym keys[] = {XK_Shift_L, XK_Control_L, XK_Alt_L};
  for (int i = 0; i < 3; ++i)
    if (modifiers & (1 << i))
      XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, keys[i]), press, CurrentTime);
  XSync(mDisplay, False);
}

void Vst3Editor::Click(int x, int y, int button, int modifiers)
{
  MoveTo(x, y);
  Run(kSettleMs);
  Modifiers(modifiers, true);
  XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(button), True, CurrentTime);
  XTestFakeButtonEvent(mDisplay, static_cast<unsigned>(button), False, CurrentTime);
  Modifiers(modifiers, false);
  XSync(mDisplay, False);
  Run(kSettleMs * 3);
}

void Vst3Editor::DoubleClick(int x, int y)
{
  MoveTo(x, y);
  Run(kSettleMs);
  for (int i = 0; i < 2; ++i)
  {
    XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
    XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
  }
  XSync(mDisplay, False);
  Run(kSettleMs * 3);
}

void Vst3Editor::Drag(int x1, int y1, int x2, int y2, int modifiers)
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
    MoveTo(x1 + (x2 - x1) * i / kSteps, y1 + (y2 - y1) * i / kSteps);
    Run(10);
  }
  XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
  Modifiers(modifiers, false);
  XSync(mDisplay, False);
  Run(kSettleMs * 3);
}

void Vst3Editor::PressKeysym(unsigned long keysym, bool shift)
{
  const KeyCode code = XKeysymToKeycode(mDisplay, keysym);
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

void Vst3Editor::Type(const std::string& text)
{
  for (char c : text)
  {
    KeySym sym = NoSymbol;
    bool shift = false;
    if (c >= 'a' && c <= 'z')
      sym = XK_a + (c - 'a');
    else if (c >= 'A' && c <= 'Z')
    {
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

void Vst3Editor::Key(const std::string& name)
{
  const KeySym sym = XStringToKeysym(name.c_str());
  if (sym == NoSymbol)
    throw std::runtime_error("unknown key \"" + name + "\"");
  PressKeysym(sym, false);
  Run(kSettleMs);
}

bool Vst3Editor::Screenshot(const std::string& path)
{
  if (!mWindow)
    return false;
  XSync(mDisplay, False);
  XImage* image = XGetImage(mDisplay, mWindow, 0, 0, static_cast<unsigned>(mWidth),
                            static_cast<unsigned>(mHeight), AllPlanes, ZPixmap);
  if (!image)
    return false;
  cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_RGB24, mWidth, mHeight);
  unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  for (int y = 0; y < mHeight; ++y)
  {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < mWidth; ++x)
    {
      const unsigned long p = XGetPixel(image, x, y);
      const uint32_t r = static_cast<uint32_t>((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
      const uint32_t g = static_cast<uint32_t>((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
      const uint32_t b = static_cast<uint32_t>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
      row[x] = (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(png);
  XDestroyImage(image);
  const bool ok = cairo_surface_write_to_png(png, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(png);
  return ok;
}

tresult Vst3Editor::resizeView(IPlugView* view, ViewRect* newSize)
{
  if (!view || !newSize || view != mView.get())
    return kInvalidArgument;
  mWidth = std::max(1, newSize->getWidth());
  mHeight = std::max(1, newSize->getHeight());
  XResizeWindow(mDisplay, mWindow, static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight));
  XSync(mDisplay, False);
  return view->onSize(newSize);
}

tresult Vst3Editor::registerEventHandler(Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
  if (!handler || fd < 0)
    return kInvalidArgument;
  mFdHandlers.push_back({handler, fd});
  return kResultOk;
}

tresult Vst3Editor::unregisterEventHandler(Linux::IEventHandler* handler)
{
  const auto n = std::erase_if(mFdHandlers, [&](const FdHandler& h) { return h.handler == handler; });
  return n ? kResultOk : kInvalidArgument;
}

tresult Vst3Editor::registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
  if (!handler || milliseconds == 0)
    return kInvalidArgument;
  const std::chrono::milliseconds interval(milliseconds);
  mTimers.push_back({handler, interval, Clock::now() + interval});
  return kResultOk;
}

tresult Vst3Editor::unregisterTimer(Linux::ITimerHandler* handler)
{
  const auto n = std::erase_if(mTimers, [&](const Timer& t) { return t.handler == handler; });
  return n ? kResultOk : kInvalidArgument;
}

} // namespace vchost
