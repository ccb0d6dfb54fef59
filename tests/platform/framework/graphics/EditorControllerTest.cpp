#include "EditorController.h"
#include "GraphicsFixture.h"

#include <stdexcept>
#include <utility>

using namespace gfxtest;

namespace
{

/** Records into a shared log when it is destroyed. */
class LoggingControl : public IControl
{
public:
  LoggingControl(const IRECT& r, int paramIdx, std::vector<std::string>& log)
      : IControl(r, paramIdx), mLog(log)
  {
  }
  ~LoggingControl() override { mLog.push_back("control deleted"); }
  void Draw(IGraphics& g) override
  {
    ++draws;
    g.FillRect(COLOR_WHITE, mRECT);
  }
  int draws = 0;

private:
  std::vector<std::string>& mLog;
};

/** A plug-in whose editor slots build a headless surface with one knob-like control. */
class EditorPlugin : public ProbePlugin
{
public:
  EditorPlugin()
  {
    mMakeGraphicsFunc = [this]
    {
      log.push_back("make");
      return new IGraphicsHeadless(*this, 200, 100, 60, 1.f);
    };
    mLayoutFunc = [this](IGraphics* g)
    {
      log.push_back("layout");
      control =
          static_cast<LoggingControl*>(g->AttachControl(new LoggingControl(IRECT(0, 0, 50, 50), kMix, log)));
      g->AttachCornerResizer(new ICornerResizerControl(g->GetBounds(), 20), EUIResizerMode::Scale, false);
    };
  }
  void OnUIOpen() override
  {
    log.push_back("open");
    ProbePlugin::OnUIOpen();
  }
  void OnUIClose() override
  {
    log.push_back("close");
    control = nullptr;
  }
  void OnIdle() override { ++idles; }

  std::vector<std::string> log;
  LoggingControl* control = nullptr;
  int idles = 0;
};

} // namespace

TEST(EditorController, OpenCloseAndReopenFollowTheEditorLife)
{
  EditorPlugin plug;
  EditorController editor(plug);
  IGraphics* g = editor.Open(nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(plug.GetUI(), g);
  EXPECT_EQ(plug.log, (std::vector<std::string>{"make", "layout", "open"}));
  ASSERT_NE(plug.control, nullptr);
  EXPECT_NEAR(plug.control->GetValue(), 0.3, 1e-12); // OnUIOpen pushed the value
  EXPECT_EQ(plug.control->draws, 1);

  // Opening again moves the open editor: no second surface, no second layout.
  EXPECT_EQ(editor.Open(nullptr), g);
  EXPECT_EQ(plug.log.size(), 3u);

  editor.Close();
  EXPECT_EQ(plug.GetUI(), nullptr);
  EXPECT_EQ(plug.log, (std::vector<std::string>{"make", "layout", "open", "close", "control deleted"}));
  editor.Close(); // nothing more
  EXPECT_EQ(plug.log.size(), 5u);

  editor.OnTimer(); // idle without an editor touches no editor
  EXPECT_EQ(plug.idles, 1);

  ASSERT_NE(editor.Open(nullptr), nullptr);
  EXPECT_EQ(plug.log.size(), 8u);
  EXPECT_EQ(plug.log[7], "open");
}

TEST(EditorController, ReopenKeepsTheScaleChosenWithTheCornerHandle)
{
  EditorPlugin plug;
  EditorController editor(plug);
  IGraphics* g = editor.Open(nullptr);
  // Drag the handle from its middle to 1.5 times the editor's size.
  const IRECT handle = g->GetCornerResizer()->GetRECT();
  EXPECT_EQ(handle, IRECT(181, 81, 199, 99));
  g->OnMouseDown(handle.MW(), handle.MH(), IMouseMod(true));
  const float dx = 0.5f * 200.f;
  g->OnMouseDrag(handle.MW() + dx, handle.MH() + 10.f, dx, 10.f, IMouseMod(true));
  g->OnMouseUp(handle.MW() + dx, handle.MH() + 10.f, IMouseMod(true));
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 1.5f);
  EXPECT_EQ(g->Width(), 200); // design size unchanged, no new layout
  EXPECT_EQ(g->WindowWidth(), 300);
  EXPECT_EQ(plug.log.size(), 3u);

  editor.Close();
  EXPECT_FLOAT_EQ(editor.ClosedScale(), 1.5f);
  g = editor.Open(nullptr);
  EXPECT_FLOAT_EQ(g->GetDrawScale(), 1.5f);
  g->Draw(true);
  EXPECT_EQ(g->ImageWidth(), 300);
  EXPECT_EQ(g->ImageHeight(), 150);
}

TEST(EditorController, CornerHandleScaleStaysWithinHalfAndDouble)
{
  EditorPlugin plug;
  EditorController editor(plug);
  IGraphics* g = editor.Open(nullptr);
  struct Case
  {
    float toX, toY, scale;
  };
  for (const Case c : {Case{1000, 1000, 2.f}, Case{10, 10, 0.5f}, Case{190, 140, 1.5f}})
  {
    g->Resize(200, 100, 1.f);
    g->OnMouseDown(190, 90, IMouseMod(true));
    g->OnMouseDrag(c.toX, c.toY, 0, 0, IMouseMod(true));
    g->OnMouseUp(c.toX, c.toY, IMouseMod(true));
    EXPECT_FLOAT_EQ(g->GetDrawScale(), c.scale) << c.toX << "," << c.toY;
  }
}

TEST(EditorController, IdleTicksDeliverQueuedValuesAndRedrawOnlyWhatChanged)
{
  EditorPlugin plug;
  EditorController editor(plug);
  editor.Open(nullptr);
  LoggingControl* c = plug.control;
  editor.OnTimer();
  EXPECT_EQ(c->draws, 1); // nothing changed since the first frame
  std::thread other([&] { plug.SendParameterValueFromAPI(kMix, 0.8, true); });
  other.join();
  EXPECT_NEAR(c->GetValue(), 0.3, 1e-12);
  editor.OnTimer();
  EXPECT_NEAR(c->GetValue(), 0.8, 1e-12);
  EXPECT_EQ(c->draws, 2);
  EXPECT_EQ(plug.idles, 2);
}

TEST(EditorController, NoSurfaceWithoutTheMakeGraphicsSlot)
{
  ProbePlugin plug;
  EditorController editor(plug);
  EXPECT_EQ(editor.Open(nullptr), nullptr);
  EXPECT_FALSE(editor.IsOpen());
}

namespace
{

/** Holds the surface it was laid out on, as an editor object does, and is laid out only while none exists. */
struct EditorObject
{
  IGraphics* ui;
  void Tick() const { ui->GetControl(0)->SetDirty(false); }
};

/** A control whose first drawing can be made to throw. */
class ThrowingControl : public IControl
{
public:
  ThrowingControl(const IRECT& r, bool& throwOnDraw) : IControl(r), mThrow(throwOnDraw) {}
  void Draw(IGraphics& g) override
  {
    if (std::exchange(mThrow, false))
      throw std::runtime_error("draw");
    g.FillRect(COLOR_WHITE, mRECT);
  }

private:
  bool& mThrow;
};

/** A plug-in that keeps an editor object from layout to close and ticks it while one exists. */
class EditorObjectPlugin : public ProbePlugin
{
public:
  EditorObjectPlugin()
  {
    mMakeGraphicsFunc = [this] { return new IGraphicsHeadless(*this, 200, 100, 60, 1.f); };
    mLayoutFunc = [this](IGraphics* g)
    {
      if (editorObject)
        return;
      ++layouts;
      g->AttachControl(new ThrowingControl(IRECT(0, 0, 50, 50), throwOnDraw));
      editorObject = std::make_unique<EditorObject>(EditorObject{g});
    };
  }
  void OnUIOpen() override
  {
    if (std::exchange(throwOnOpen, false))
      throw std::runtime_error("open");
    ProbePlugin::OnUIOpen();
  }
  void OnUIClose() override { editorObject.reset(); }
  void OnIdle() override
  {
    if (editorObject)
      editorObject->Tick();
  }

  std::unique_ptr<EditorObject> editorObject;
  int layouts = 0;
  bool throwOnOpen = false;
  bool throwOnDraw = false;
};

} // namespace

TEST(EditorController, AFailureAfterTheLayoutClosesWhatWasOpened)
{
  for (const bool inFirstFrame : {false, true})
  {
    SCOPED_TRACE(inFirstFrame ? "the first frame throws" : "OnUIOpen throws");
    EditorObjectPlugin plug;
    EditorController editor(plug);
    (inFirstFrame ? plug.throwOnDraw : plug.throwOnOpen) = true;
    EXPECT_THROW(editor.Open(nullptr), std::runtime_error);
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(plug.GetUI(), nullptr);
    EXPECT_EQ(plug.editorObject, nullptr); // nothing left pointing into the deleted surface
    editor.OnTimer();                      // and the idle tick touches none

    // The next opening lays out a new editor.
    IGraphics* g = editor.Open(nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(plug.layouts, 2);
    ASSERT_NE(plug.editorObject, nullptr);
    EXPECT_EQ(plug.editorObject->ui, g);
    editor.OnTimer();
    EXPECT_EQ(g->GetPixel(10, 10), COLOR_WHITE);
  }
}
