/*
 * Runs IGraphicsLinux against a private Xvfb server: the fixture opens a mapped 400 by 300 parent
 * window on its own X connection, which plays both host and user, and embeds a 200 by 100 surface
 * wired to a ProbePlugin. User input is faked through the XTEST extension on that connection.
 * Deliver then flushes both connections and lets the surface process its events, so tests call it
 * after faking input and before checking results. Results are read back as pixels with XGetImage
 * and as window properties. Without Xvfb, every fixture test is skipped in SetUp.
 */
#include "GraphicsFixture.h"
#include "IGraphicsLinux.h"
#include "XvfbServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace gfxtest;

namespace
{

/** A private Xvfb server for the suite, as the default display; the tests skip without Xvfb. */
class XvfbEnvironment
{
public:
  // A function-local static, so the server starts on first use and lives until the process exits.
  static XvfbEnvironment& Get()
  {
    static XvfbEnvironment env;
    return env;
  }
  bool Ready() const noexcept { return mServer.Ready(); }

private:
  XvfbEnvironment()
  {
    // DISPLAY is set only when the server came up, so XOpenDisplay(nullptr) and the surface's own
    // connection both reach this server.
    if (mServer.Ready())
      setenv("DISPLAY", mServer.Name().c_str(), 1);
  }

  vchost::XvfbServer mServer{1024, 768};
};

/** A parent window standing in for the host's, and a second connection that plays the user. */
struct X11Fixture : ::testing::Test
{
  Display* user = nullptr;
  Window parent = 0;
  ProbePlugin plug;
  std::unique_ptr<IGraphicsLinux> g;
  std::vector<std::pair<int, int>> resizeRequests;

  void SetUp() override
  {
    if (!XvfbEnvironment::Get().Ready())
      GTEST_SKIP() << "no Xvfb";
    // A connection separate from the surface's, so faked input and queries go through the server
    // as if from another client.
    user = XOpenDisplay(nullptr);
    ASSERT_NE(user, nullptr);
    parent = XCreateSimpleWindow(user, DefaultRootWindow(user), 0, 0, 400, 300, 0, 0, 0);
    XMapWindow(user, parent);
    XSync(user, False);
    g = std::make_unique<IGraphicsLinux>(plug, 200, 100, 60, 1.f);
    g->LoadFont("Roboto-Regular", kRobotoPath);
    // Records each size the surface asks the host for; DrawScaleResizesTheWindowAndAsksTheHost
    // expects exactly one request.
    g->SetResizeRequestFunc([this](int w, int h) { resizeRequests.emplace_back(w, h); });
    // The parent's XID is passed as the opaque host window handle.
    ASSERT_TRUE(g->OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(parent))));
    plug.SetUI(g.get(), g.get());
  }
  void TearDown() override
  {
    // The plug-in lets go of the UI before the surface is destroyed, and the parent window is
    // destroyed only after the surface is gone.
    plug.SetUI(nullptr, nullptr);
    g.reset();
    if (user)
    {
      XDestroyWindow(user, parent);
      XCloseDisplay(user);
    }
  }

  /** Lets the server deliver what the user did, then lets the surface handle it. */
  void Deliver()
  {
    // The first sync makes the server process the faked input; the second makes sure the resulting
    // events are queued on the surface's connection before ProcessEvents reads them.
    XSync(user, False);
    XSync(g->GetDisplay(), False);
    g->ProcessEvents();
  }
  void MoveTo(int x, int y) { XTestFakeMotionEvent(user, DefaultScreen(user), x, y, CurrentTime); }
  void Button(unsigned int button, bool press) { XTestFakeButtonEvent(user, button, press, CurrentTime); }
  void Key(KeySym sym)
  {
    const KeyCode code = XKeysymToKeycode(user, sym);
    // A press and release of the key's code on the user's keyboard mapping.
    XTestFakeKeyEvent(user, code, True, CurrentTime);
    XTestFakeKeyEvent(user, code, False, CurrentTime);
  }
};

} // namespace

TEST_F(X11Fixture, ChildWindowCarriesTheEmbedInfoAndShowsTheFrame)
{
  Window root = 0, parentOf = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  // Asks the server for the surface window's parent, which must be the fixture's window.
  ASSERT_TRUE(XQueryTree(user, g->GetWindow(), &root, &parentOf, &children, &n));
  if (children)
    XFree(children);
  EXPECT_EQ(parentOf, parent);

  const Atom info = XInternAtom(user, "_XEMBED_INFO", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(user, g->GetWindow(), info, 0, 2, False, info, &type, &format, &count, &after,
                               &data),
            Success);
  ASSERT_EQ(count, 2u);
  const long* values = reinterpret_cast<const long*>(data);
  // _XEMBED_INFO holds the XEmbed protocol version and flags; 1 is the mapped flag.
  EXPECT_EQ(values[0], 0);
  EXPECT_EQ(values[1], 1); // mapped
  XFree(data);

  g->AttachControl(new LambdaControl(IRECT(20, 10, 60, 50), [](IGraphics& gr, IControl& c)
                                     { gr.FillRect(IColor(255, 0, 200, 100), c.GetRECT()); }));
  Deliver();
  g->OnIdleTick();
  XSync(user, False);
  // ZPixmap pixels read back as packed red, green, blue: IColor(255, 0, 200, 100) gives 0x00C864,
  // and the unpainted background reads 0.
  XImage* shot = XGetImage(user, g->GetWindow(), 0, 0, 200, 100, AllPlanes, ZPixmap);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(XGetPixel(shot, 30, 20), 0x00C864ul);
  EXPECT_EQ(XGetPixel(shot, 100, 20), 0ul);
  XDestroyImage(shot);
}

TEST_F(X11Fixture, RealPointerAndKeyEventsDriveTheControls)
{
  auto* knob = static_cast<IVKnobControl*>(
      g->AttachControl(new IVKnobControl(IRECT(0, 0, 100, 100), kMix, "Mix", DEFAULT_STYLE, true)));
  plug.OnUIOpen();
  g->OnIdleTick();

  // Drag up by 40 pixels with the left button.
  MoveTo(50, 60);
  Button(1, true);
  MoveTo(50, 40);
  MoveTo(50, 20);
  Button(1, false);
  Deliver();
  // Worked: 40 pixels of the 100-pixel control at gearing 4 add 0.1 to the normalized default 0.3,
  // which is 40 on the 0 to 100 Mix parameter.
  EXPECT_NEAR(plug.GetParam(kMix)->Value(), 40., 1e-9); // 0.3 + 40 / 100 / 4

  // A quick second click is a double click: back to the default.
  MoveTo(50, 50);
  Button(1, true);
  Button(1, false);
  Button(1, true);
  Button(1, false);
  Deliver();
  EXPECT_NEAR(plug.GetParam(kMix)->Value(), 30., 1e-9);

  // Typed value in the value band.
  const IRECT band = knob->GetValueBounds();
  MoveTo(static_cast<int>(band.MW()), static_cast<int>(band.MH()));
  Deliver();
  XSync(user, False);
  // Without the pause this click would pair with the earlier ones as a double click, which resets
  // the knob instead of opening text entry.
  std::this_thread::sleep_for(std::chrono::milliseconds(450)); // let the double-click window pass
  Button(1, true);
  Button(1, false);
  Deliver();
  ASSERT_TRUE(g->IsTextEntryOpen());
  // Four backspaces clear the text already shown before 65 is typed and committed with Return.
  for (int i = 0; i < 4; ++i)
    Key(XK_BackSpace);
  Key(XK_6);
  Key(XK_5);
  Key(XK_Return);
  Deliver();
  EXPECT_FALSE(g->IsTextEntryOpen());
  EXPECT_NEAR(plug.GetParam(kMix)->Value(), 65., 1e-9);
}

TEST_F(X11Fixture, DrawScaleResizesTheWindowAndAsksTheHost)
{
  // At scale 1.5 the 200 by 100 design becomes a 300 by 150 window, and the host is asked for that
  // size once.
  g->Resize(200, 100, 1.5f);
  XSync(g->GetDisplay(), False);
  XWindowAttributes attrs;
  ASSERT_TRUE(XGetWindowAttributes(user, g->GetWindow(), &attrs));
  EXPECT_EQ(attrs.width, 300);
  EXPECT_EQ(attrs.height, 150);
  EXPECT_EQ(resizeRequests, (std::vector<std::pair<int, int>>{{300, 150}}));

  // The frame fills the larger window: design (20, 10, 60, 50) covers window pixels (30, 15) to (90, 75).
  g->AttachControl(new LambdaControl(IRECT(20, 10, 60, 50), [](IGraphics& gr, IControl& self)
                                     { gr.FillRect(IColor(255, 0, 200, 100), self.GetRECT()); }));
  g->OnIdleTick();
  XSync(user, False);
  XImage* shot = XGetImage(user, g->GetWindow(), 0, 0, 300, 150, AllPlanes, ZPixmap);
  ASSERT_NE(shot, nullptr);
  // Corners just inside the scaled rect (30, 15)–(90, 75) are painted; (92, 40) right of it and
  // (60, 77) below it stay black.
  EXPECT_EQ(XGetPixel(shot, 31, 16), 0x00C864ul);
  EXPECT_EQ(XGetPixel(shot, 88, 73), 0x00C864ul);
  EXPECT_EQ(XGetPixel(shot, 92, 40), 0ul);
  EXPECT_EQ(XGetPixel(shot, 60, 77), 0ul);
  XDestroyImage(shot);

  // Window pixels are divided by the scale: (160, 80) is (106.7, 53.3) in design space.
  int clicks = 0;
  g->AttachControl(new IVButtonControl(
      IRECT(100, 50, 200, 100), [&](IControl*) { ++clicks; }, "B"));
  // (140, 60) divided by 1.5 is (93.3, 40), left of and above the button at (100, 50), so no click
  // is counted.
  MoveTo(140, 60);
  Button(1, true);
  Button(1, false);
  Deliver();
  EXPECT_EQ(clicks, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  MoveTo(160, 80);
  Button(1, true);
  Button(1, false);
  Deliver();
  EXPECT_EQ(clicks, 1);
}

TEST_F(X11Fixture, HostDestroyingItsWindowFirstLeavesTheProcessRunning)
{
  g->AttachControl(new LambdaControl(IRECT(0, 0, 50, 50), [](IGraphics& gr, IControl& c)
                                     { gr.FillRect(COLOR_WHITE, c.GetRECT()); }));
  g->OnIdleTick();
  // Destroying the parent also destroys the surface's child window, so the surface goes on holding
  // an XID the server no longer knows.
  XDestroyWindow(user, parent); // our child window goes with it
  XSync(user, False);
  // A fresh parent is made only so TearDown has a window to destroy.
  parent = XCreateSimpleWindow(user, DefaultRootWindow(user), 0, 0, 10, 10, 0, 0, 0); // for TearDown
  g->SetAllControlsDirty();
  g->OnIdleTick();          // paints into a window that is gone
  g->Resize(200, 100, 2.f); // resizes it
  g->ProcessEvents();
  g->CloseWindow(); // destroys it again
  EXPECT_FALSE(g->WindowIsOpen());
}

TEST_F(X11Fixture, OpeningInAParentThatIsNoWindowFails)
{
  IGraphicsLinux other(plug, 100, 100);
  // An XID passed as the host window when no window exists with it: OpenWindow must return false
  // and leave nothing open.
  EXPECT_FALSE(other.OpenWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(0x7ffffff0))));
  EXPECT_FALSE(other.WindowIsOpen());
}

TEST_F(X11Fixture, TopLevelWindowReportsTheWindowManagersCloseRequest)
{
  IGraphicsLinux top(plug, 120, 80);
  // A null parent makes a top-level window, which is created as a child of the root window.
  ASSERT_TRUE(top.OpenWindow(nullptr));
  Window root = 0, parentOf = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  ASSERT_TRUE(XQueryTree(user, top.GetWindow(), &root, &parentOf, &children, &n));
  if (children)
    XFree(children);
  EXPECT_EQ(parentOf, DefaultRootWindow(user));
  EXPECT_FALSE(top.CloseRequested());

  // A WM_PROTOCOLS client message carrying WM_DELETE_WINDOW, as a window manager sends when the
  // user closes the window.
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = top.GetWindow();
  e.xclient.message_type = XInternAtom(user, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(user, "WM_DELETE_WINDOW", False));
  XSendEvent(user, top.GetWindow(), False, NoEventMask, &e);
  XSync(user, False);
  XSync(top.GetDisplay(), False);
  top.ProcessEvents();
  EXPECT_TRUE(top.CloseRequested());
  top.CloseWindow();
  // After CloseWindow the surface reports no connection descriptor.
  EXPECT_EQ(top.ConnectionFD(), -1);
}
