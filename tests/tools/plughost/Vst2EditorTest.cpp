#include "Vst2Editor.h"
#include "EditorFixture.h"
#include "EditorPoints.h"
#include "FxpProgram.h"
#include "Screenshot.h"
#include "Vst2Module.h"
#include "Vst2Plugin.h"
#include "vst2/AEffectOpcodes.h"
#include "vst2/ERect.h"

#include <gtest/gtest.h>
// Xlib's macros (None, Bool) after the test framework's headers, which use those names.
#include <X11/Xlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

using namespace vchost;
namespace fs = std::filesystem;

namespace
{
constexpr int kTime = 1;
constexpr int kDecay = 4;

using P = vctest::EditorPoints;

/** The module's editor in a window of our own host on a private desktop, served by effEditIdle. */
class Vst2EditorTest : public vctest::EditorFixture<Vst2Module, Vst2Plugin, Vst2Editor>
{
protected:
  void Load() override
  {
    module = std::make_unique<Vst2Module>(VC_VST2_MODULE);
    plugin = std::make_unique<Vst2Plugin>(*module);
  }

  /** The edits of one parameter, in order, as kinds: "b", "a", "e". */
  std::string EditKinds(int index) const
  {
    std::string kinds;
    for (const auto& e : plugin->Edits())
      if (e.index == index && (e.kind == 'b' || e.kind == 'a' || e.kind == 'e'))
        kinds += e.kind;
    return kinds;
  }
  bool Logged(char kind) const
  {
    for (const auto& e : plugin->Edits())
      if (e.kind == kind)
        return true;
    return false;
  }
};
} // namespace

TEST_F(Vst2EditorTest, OpensAtTheEditorSizeWithItsResources)
{
  EXPECT_EQ(editor->Width(), 800);
  EXPECT_EQ(editor->Height(), 600);
  const std::string shot = (fs::temp_directory_path() / "vc-vst2-editor.png").string();
  ASSERT_TRUE(editor->Screenshot(shot));
  EXPECT_TRUE(vctest::Screenshot::ShowsGreySprings(shot));
  fs::remove(shot);
}

TEST_F(Vst2EditorTest, AKnobDragReachesTheHostAsBeginAutomateEnd)
{
  const float before = plugin->Effect().getParameter(&plugin->Effect(), kTime);
  editor->Drag(P::kTimeKnob[0], P::kTimeKnob[1], P::kTimeKnob[0], P::kTimeKnob[1] - 80);
  ASSERT_TRUE(
      editor->RunUntil([&] { return EditKinds(kTime).find('e') != std::string::npos; }, P::kPatienceMs));
  const std::string kinds = EditKinds(kTime);
  // One gesture: its begin, the values it passed through, its end.
  EXPECT_EQ(kinds.front(), 'b') << kinds;
  EXPECT_EQ(kinds.back(), 'e') << kinds;
  EXPECT_EQ(kinds.find_first_not_of('a', 1), kinds.size() - 1) << kinds;
  EXPECT_GE(kinds.size(), 3u) << kinds;
  // The values are normalised, and the last is the one the plug-in now holds.
  const float now = plugin->Effect().getParameter(&plugin->Effect(), kTime);
  EXPECT_GT(now, before);
  double last = -1.0;
  for (const auto& e : plugin->Edits())
    if (e.kind == 'a' && e.index == kTime)
      last = e.value;
  EXPECT_EQ(static_cast<float>(last), now);
}

TEST_F(Vst2EditorTest, TheCornerHandleAsksTheHostToSizeItsWindowAndAReopenedEditorKeepsTheScale)
{
  editor->Drag(P::kCorner[0], P::kCorner[1], P::kCorner[0] + 400, P::kCorner[1] + 300);
  EXPECT_TRUE(editor->RunUntil([&] { return editor->Width() > 1000; }, P::kPatienceMs));
  editor->Run(300); // the last moves of the drag
  const int width = editor->Width();
  const int height = editor->Height();
  EXPECT_NEAR(width / 800.0, height / 600.0, 0.002);
  EXPECT_TRUE(Logged('s'));
  editor->Close();
  // Closed, the editor gives the size its next opening restores.
  ERect* rect = nullptr;
  ASSERT_EQ(plugin->Dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right - rect->left, width);
  EXPECT_EQ(rect->bottom - rect->top, height);
  editor->Open();
  EXPECT_EQ(editor->Width(), width);
  EXPECT_EQ(editor->Height(), height);
}

TEST_F(Vst2EditorTest, SaveWritesAProgramFileAndLoadBringsItBackAndTellsTheHost)
{
  const fs::path file = fs::temp_directory_path() / ("vc-vst2-editor-" + std::to_string(getpid()) + ".fxp");
  fs::remove(file);
  setenv("VC_TEST_PROMPT_ANSWER", file.c_str(), 1);
  AEffect* e = &plugin->Effect();

  e->setParameter(e, kDecay, 0.75f);
  editor->Click(P::kSave[0], P::kSave[1]);
  ASSERT_TRUE(
      editor->RunUntil([&] { return fs::exists(file) && fs::file_size(file) == 84u; }, P::kPatienceMs));
  // The plug-in's file is a program file a host reads.
  std::ifstream in(file, std::ios::binary);
  const FxpProgram program = FxpProgram::Parse({std::istreambuf_iterator<char>(in), {}});
  EXPECT_EQ(program.fxID, e->uniqueID);
  EXPECT_EQ(program.values.at(kDecay), 0.75f);

  e->setParameter(e, kDecay, 0.1f);
  editor->Click(P::kLoad[0], P::kLoad[1]);
  EXPECT_TRUE(editor->RunUntil([&] { return e->getParameter(e, kDecay) == 0.75f; }, P::kPatienceMs));
  // The host reads the values and names again.
  EXPECT_TRUE(Logged('u'));
  fs::remove(file);
}

TEST_F(Vst2EditorTest, AFailedSaveOrLoadIsToldInAMessageBoxAndTouchesNothing)
{
  const fs::path dir = fs::temp_directory_path() / ("vc-vst2-failures-" + std::to_string(getpid()));
  fs::create_directories(dir / "folder.fxp");
  std::ofstream(dir / "notes.fxp") << "just some text";
  AEffect* e = &plugin->Effect();
  e->setParameter(e, kDecay, 0.25f);

  EXPECT_TRUE(AnswerShowsMessage(P::kSave, "/dev/full", "Could not save full:\nNot a regular file"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(AnswerShowsMessage(P::kSave, (dir / "folder.fxp").string(),
                                 "Could not save folder.fxp:\nIs a directory"));
  EXPECT_TRUE(fs::is_empty(dir / "folder.fxp"));
  EXPECT_TRUE(AnswerShowsMessage(P::kLoad, (dir / "notes.fxp").string(),
                                 "Could not load notes.fxp:\nNot a preset file"));
  EXPECT_EQ(e->getParameter(e, kDecay), 0.25f);
  EXPECT_FALSE(Logged('u')) << "no preset change told to the host";
  fs::remove_all(dir);
}

TEST_F(Vst2EditorTest, ClosingTheEffectWithItsEditorOpenIsSafe)
{
  // A host that closes the effect without closing its editor first, then destroys its window.
  AEffect* e = module->EntryPoint()(nullptr);
  ASSERT_NE(e, nullptr);
  e->dispatcher(e, effOpen, 0, 0, nullptr, 0.f);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 600, 0, 0, 0);
  XMapWindow(display, window);
  XSync(display, False);
  ASSERT_EQ(e->dispatcher(e, effEditOpen, 0, 0, reinterpret_cast<void*>(window), 0.f), 1);
  for (int i = 0; i < 5; ++i)
  {
    e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0.f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  e->dispatcher(e, effClose, 0, 0, nullptr, 0.f);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
}
