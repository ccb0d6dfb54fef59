#include "Vst3Editor.h"
#include "../../support/ChildProgram.h"
#include "EditorFixture.h"
#include "EditorPoints.h"
#include "Screenshot.h"
#include "Vst3Module.h"
#include "Vst3Plugin.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace vchost;
namespace fs = std::filesystem;

namespace
{
// Parameter ID of the Time knob, used by the drag, save/load, failure and typed-value tests.
constexpr Steinberg::Vst::ParamID kTime = 1;

using P = vctest::EditorPoints;

/** The bundle's editor in a window of our own host on a private desktop. */
class BundleEditorTest : public vctest::EditorFixture<Vst3Module, Vst3Plugin, Vst3Editor>
{
protected:
  void Load() override
  {
    // The module comes first because the plugin is built from it and from its effect class.
    module = std::make_unique<Vst3Module>(VC_VST3_BUNDLE);
    plugin = std::make_unique<Vst3Plugin>(*module, module->FindEffectClass());
  }
};
} // namespace

TEST_F(BundleEditorTest, OpensAtTheEditorSizeAndShowsIt)
{
  EXPECT_EQ(editor->Width(), 800);
  EXPECT_EQ(editor->Height(), 600);
  const std::string shot = (fs::temp_directory_path() / "vc-bundle-editor.png").string();
  ASSERT_TRUE(editor->Screenshot(shot));
  cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 800);
  // The group's dark background, drawn by the plug-in into the host's window.
  const auto* px = cairo_image_surface_get_data(png) + 300 * cairo_image_surface_get_stride(png) + 30 * 4;
  // Cairo's ARGB32 pixels are native-endian words, so on a little-endian machine the bytes run
  // blue, green, red, alpha: px[2] is red and px[0] is blue.
  EXPECT_NEAR(px[2], 32, 4);
  EXPECT_NEAR(px[1], 32, 4);
  EXPECT_NEAR(px[0], 32, 4);
  cairo_surface_destroy(png);
}

TEST_F(BundleEditorTest, DraggingAKnobReachesThePlugInAndTheHost)
{
  // Normalized is the 0..1 value; dragging the knob up by 80 pixels must raise it, and RunUntil
  // waits for that.
  const double before = plugin->Normalized(kTime);
  editor->Drag(P::kTimeKnob[0], P::kTimeKnob[1], P::kTimeKnob[0], P::kTimeKnob[1] - 80);
  EXPECT_TRUE(editor->RunUntil([&] { return plugin->Normalized(kTime) > before; }, P::kPatienceMs));
  bool performed = false;
  // The host must also have received an edit of kind 'p' for kTime, not just see the plug-in's
  // value change.
  for (const auto& e : plugin->Handler().Edits())
    performed |= e.kind == 'p' && e.id == kTime;
  EXPECT_TRUE(performed);
}

TEST_F(BundleEditorTest, SaveWritesAnFxpFileThatLoadBringsBack)
{
  const fs::path file = fs::temp_directory_path() / ("vc-editor-" + std::to_string(getpid()) + ".fxp");
  fs::remove(file);
  setenv("VC_TEST_PROMPT_ANSWER", file.c_str(), 1);

  const double start = plugin->Normalized(kTime);
  editor->Drag(P::kTimeKnob[0], P::kTimeKnob[1], P::kTimeKnob[0], P::kTimeKnob[1] - 60);
  ASSERT_TRUE(editor->RunUntil([&] { return plugin->Normalized(kTime) > start; }, P::kPatienceMs));
  // Lets the last moves of the drag land, so that saved is the value Save actually writes.
  editor->Run(100);
  const double saved = plugin->Normalized(kTime);
  editor->Click(P::kSave[0], P::kSave[1]);
  // Waiting for the full 84 bytes keeps the next step from running on a half-written file.
  ASSERT_TRUE(
      editor->RunUntil([&] { return fs::exists(file) && fs::file_size(file) == 84u; }, P::kPatienceMs));

  // A 120-pixel downward drag puts the value below saved, so a successful Load shows up as a
  // change back.
  editor->Drag(P::kTimeKnob[0], P::kTimeKnob[1], P::kTimeKnob[0], P::kTimeKnob[1] + 120);
  ASSERT_TRUE(editor->RunUntil([&] { return plugin->Normalized(kTime) < saved; }, P::kPatienceMs));
  editor->Click(P::kLoad[0], P::kLoad[1]);
  EXPECT_TRUE(editor->RunUntil([&] { return plugin->Normalized(kTime) == saved; }, P::kPatienceMs));
  fs::remove(file);
}

TEST_F(BundleEditorTest, AFailedSaveOrLoadIsToldInAMessageBoxAndTouchesNothing)
{
  const fs::path dir = fs::temp_directory_path() / ("vc-editor-failures-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // A program file of another plug-in: its ID is not ours.
  std::string foreign("CcnK\0\0\0\0FxCk\0\0\0\1abcd", 20);
  foreign.resize(84, '\0');
  std::ofstream(dir / "other.fxp", std::ios::binary) << foreign;
  const double time = plugin->Normalized(kTime);

  // /dev/full as the target must leave it a character device, so the save may not replace it with
  // a regular file.
  EXPECT_TRUE(AnswerShowsMessage(P::kSave, "/dev/full", "Could not save full:\nNot a regular file"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  // The missing parent folder must not be created by a failed save, which the next line checks.
  EXPECT_TRUE(AnswerShowsMessage(P::kSave, (dir / "missing" / "a.fxp").string(),
                                 "Could not save a.fxp:\nNo such file or directory"));
  EXPECT_FALSE(fs::exists(dir / "missing"));
  EXPECT_TRUE(AnswerShowsMessage(P::kLoad, (dir / "other.fxp").string(),
                                 "Could not load other.fxp:\nNot a preset of this plug-in"));
  // The rejected load must leave Time exactly as it was.
  EXPECT_EQ(plugin->Normalized(kTime), time);
  fs::remove_all(dir);
}

TEST_F(BundleEditorTest, KeysTypeAKnobValueAndTheLinkMenuLightsTheCaptionDot)
{
  // A click on the Time knob's value opens a text entry holding "56".
  editor->Click(P::kTimeKnob[0], 190);
  // Four BackSpaces remove the two characters of "56", with spares.
  for (int i = 0; i < 4; ++i)
    editor->Key("BackSpace");
  editor->Type("80");
  editor->Key("Return");
  // The test expects typed 80 to give (80 − 30) / 70 = 50 / 70 ≈ 0.714, i.e. a knob spanning 30 to
  // 100.
  EXPECT_TRUE(
      editor->RunUntil([&] { return plugin->Normalized(kTime) == (80.0 - 30.0) / 70.0; }, P::kPatienceMs));

  // Right click on the springs caption, then "Send to group": the caption's dot turns amber.
  editor->Click(164, 470, 3);
  editor->Click(200, 480);
  const std::string shot = (fs::temp_directory_path() / "vc-bundle-editor-dot.png").string();
  // Takes a new screenshot on each poll and answers false when the screenshot or its PNG cannot be
  // read, so RunUntil keeps trying until the menu has redrawn the dot.
  auto dotIsAmber = [&]
  {
    if (!editor->Screenshot(shot))
      return false;
    cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
    bool amber = false;
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS)
    {
      const auto* px =
          cairo_image_surface_get_data(png) + 493 * cairo_image_surface_get_stride(png) + 207 * 4;
      // Pixel (207, 493) must be within 3 of red 255, green 205, blue 67, in the same byte order
      // as above.
      amber = std::abs(px[2] - 255) <= 3 && std::abs(px[1] - 205) <= 3 && std::abs(px[0] - 67) <= 3;
    }
    cairo_surface_destroy(png);
    return amber;
  };
  EXPECT_TRUE(editor->RunUntil(dotIsAmber, P::kPatienceMs));
}

TEST_F(BundleEditorTest, TheCornerHandleScalesTheWindowAndAReopenedEditorKeepsTheScale)
{
  // Dragging the corner by 400 × 300 aims at about 1200 × 900; waiting for a width above 1000
  // shows that the scaling has started.
  editor->Drag(P::kCorner[0], P::kCorner[1], P::kCorner[0] + 400, P::kCorner[1] + 300);
  EXPECT_TRUE(editor->RunUntil([&] { return editor->Width() > 1000; }, P::kPatienceMs));
  editor->Run(300); // the last moves of the drag
  const int width = editor->Width();
  const int height = editor->Height();
  EXPECT_GT(width, 1000);
  // One scale for both sides, each rounded to whole pixels.
  EXPECT_NEAR(width / 800.0, height / 600.0, 0.002);
  // Closing and reopening must give back the scaled size, not 800 × 600.
  editor->Close();
  editor->Open();
  EXPECT_EQ(editor->Width(), width);
  EXPECT_EQ(editor->Height(), height);
}

using vctest::Screenshot;

TEST_F(BundleEditorTest, FindsItsResourcesWhenLoadedByARelativeNameFromAnotherFolder)
{
  // Torn down editor first, then plugin, then module: each one was built from the one after it.
  editor.reset();
  plugin.reset();
  module.reset();
  const fs::path before = fs::current_path();
  // The bundle's folder is made current so its bare file name resolves, then the temp folder is
  // made current before the plugin exists, so the resources cannot be found through the current
  // folder.
  fs::current_path(fs::path(VC_VST3_BUNDLE).parent_path());
  module = std::make_unique<Vst3Module>(fs::path(VC_VST3_BUNDLE).filename().string());
  fs::current_path(fs::temp_directory_path());
  plugin = std::make_unique<Vst3Plugin>(*module, module->FindEffectClass());
  editor = std::make_unique<Vst3Editor>(*plugin);
  editor->Open();
  // The current folder is restored before any ASSERT can end the test, so later tests start in the
  // original folder.
  fs::current_path(before);
  const std::string shot = (fs::temp_directory_path() / "vc-bundle-editor-relative.png").string();
  ASSERT_TRUE(editor->Screenshot(shot));
  EXPECT_TRUE(Screenshot::ShowsGreySprings(shot));
}

TEST(PlugHostEditorCommand, OpensDrivesAndScreenshotsTheEditorUnderItsOwnXvfb)
{
  if (access("/usr/bin/Xvfb", X_OK) != 0)
    GTEST_SKIP() << "no Xvfb";
  std::vector<std::string> plugins = {VC_VST3_BUNDLE};
#ifdef VC_VST2_MODULE
  plugins.push_back(VC_VST2_MODULE);
#endif
  // The VST2 module is added only when it was built.
  for (const std::string& plugin : plugins)
  {
    SCOPED_TRACE(plugin);
    const fs::path shot =
        fs::temp_directory_path() / ("vc-plughost-editor-" + std::to_string(getpid()) + ".png");
    // Sets Springs Number, drags the Time knob up 55 pixels, waits 300 ms and writes a screenshot;
    // stdout goes to a text file beside it.
    const std::string command =
        std::string("\"") + VC_PLUGHOST_EXE + "\" editor \"" + plugin +
        "\" --xvfb --play \"Springs Number=Three\" drag:451,115,451,60 wait:300 -o \"" + shot.string() +
        "\" > \"" + shot.string() + ".txt\"";
    // std::system returns 0 only when the shell, and so the host, exited with 0.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream out(shot.string() + ".txt");
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("editor open: 800 x 600"), std::string::npos) << text;
    EXPECT_NE(text.find("Springs Number = Three"), std::string::npos) << text;
    // Time starts at 56, so its absence shows the drag moved it.
    EXPECT_EQ(text.find("Time = 56"), std::string::npos) << text; // the drag moved it
    EXPECT_EQ(Screenshot::Size(shot.string()), std::make_pair(800, 600));
    fs::remove(shot);
    fs::remove(shot.string() + ".txt");
  }
}

TEST(PlugHostEditorCommand, AScreenshotOnAFullDiskKeepsThePictureThatWasThere)
{
  if (access("/usr/bin/Xvfb", X_OK) != 0)
    GTEST_SKIP() << "no Xvfb";
  const fs::path shot = fs::temp_directory_path() / ("vc-plughost-full-" + std::to_string(getpid()) + ".png");
  // Old content that must survive the failed write.
  std::ofstream(shot) << "the picture of yesterday";
  vctest::ChildProgram fullDisk;
  fullDisk.fileSizeLimit = 32768; // room for the X server's own files, not for an 800 x 600 picture
  const auto r = fullDisk.Run(VC_PLUGHOST_EXE, {"editor", VC_VST3_BUNDLE, "--xvfb", "-o", shot.string()});
  // Exit code 1 together with the file-size error names the failed write.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("screenshot failed: cannot write " + shot.string() + ": File too large"),
            std::string::npos)
      << r.output;
  // The file still holds the old text, so the failed screenshot did not truncate it.
  std::ifstream in(shot);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "the picture of yesterday");
  fs::remove(shot);
}

TEST(PlugHostEditorCommand, AnEditorWithoutItsResourceFolderNamesWhatItCouldNotLoad)
{
  if (access("/usr/bin/Xvfb", X_OK) != 0)
    GTEST_SKIP() << "no Xvfb";
  // A copy of the bundle without Contents/Resources.
  const fs::path copy =
      fs::temp_directory_path() / ("vc-bare-" + std::to_string(getpid())) / "VelmoraCoilwave.vst3";
  fs::create_directories(copy / "Contents");
  // Only the x86_64-linux binary folder is copied, so Contents/Resources is absent.
  fs::copy(fs::path(VC_VST3_BUNDLE) / "Contents" / "x86_64-linux", copy / "Contents" / "x86_64-linux");
  const auto r = vctest::ChildProgram{}.Run(VC_PLUGHOST_EXE, {"editor", copy.string(), "--xvfb"});
  EXPECT_EQ(r.code, 0) << r.output;
  const std::string folder = (copy / "Contents" / "Resources").string();
  // Each resource the editor loads must be named along with the missing folder.
  for (const char* file : {"Roboto-Regular.ttf", "TitilliumWeb-Regular.ttf", "Oxanium-Medium.ttf",
                           "vovuz.svg", "vovuz-grey.svg"})
    EXPECT_NE(
        r.output.find(std::string(file) + " (no such file; the resource folder is missing: " + folder + ")"),
        std::string::npos)
        << file << "\n"
        << r.output;
  fs::remove_all(copy.parent_path());

  // The whole bundle says nothing of the kind.
  const auto whole = vctest::ChildProgram{}.Run(VC_PLUGHOST_EXE, {"editor", VC_VST3_BUNDLE, "--xvfb"});
  EXPECT_EQ(whole.code, 0) << whole.output;
  EXPECT_EQ(whole.output.find("cannot load"), std::string::npos) << whole.output;
}

TEST(BundleEditorView, OffersOneX11EditorViewOfTheEditorSize)
{
  Vst3Module module(VC_VST3_BUNDLE);
  Vst3Plugin plugin(module, module.FindEffectClass());
  // Only the name "editor" gives a view; both another name and nullptr give none.
  EXPECT_EQ(plugin.Controller()->createView("other"), nullptr);
  EXPECT_EQ(plugin.Controller()->createView(nullptr), nullptr);

  // adopt takes over the reference createView returned, without adding another.
  auto view = Steinberg::ComPtr<Steinberg::IPlugView>::adopt(plugin.Controller()->createView("editor"));
  ASSERT_TRUE(view);
  struct Case
  {
    const char* type;
    Steinberg::tresult supported;
  };
  const Case cases[] = {{"X11EmbedWindowID", Steinberg::kResultTrue},
                        {"HWND", Steinberg::kResultFalse},
                        {"NSView", Steinberg::kResultFalse},
                        {"", Steinberg::kResultFalse}};
  for (const Case& c : cases)
  {
    EXPECT_EQ(view->isPlatformTypeSupported(c.type), c.supported) << c.type;
    if (c.supported != Steinberg::kResultTrue)
    {
      // Attaching to an unsupported platform type must be refused.
      EXPECT_EQ(view->attached(nullptr, c.type), Steinberg::kResultFalse) << c.type;
    }
  }
  Steinberg::ViewRect size;
  EXPECT_EQ(view->getSize(&size), Steinberg::kResultOk);
  EXPECT_EQ(size.getWidth(), 800);
  EXPECT_EQ(size.getHeight(), 600);
  EXPECT_EQ(view->canResize(), Steinberg::kResultFalse);
  Steinberg::ViewRect asked{10, 20, 1000, 1000};
  // checkSizeConstraint keeps the asked position but forces 800 × 600, in line with canResize
  // reporting false.
  EXPECT_EQ(view->checkSizeConstraint(&asked), Steinberg::kResultOk);
  EXPECT_EQ(asked.left, 10);
  EXPECT_EQ(asked.getWidth(), 800);
  EXPECT_EQ(asked.getHeight(), 600);
  // removed on a view that was never attached reports failure.
  EXPECT_EQ(view->removed(), Steinberg::kResultFalse); // never attached
  void* obj = nullptr;
  EXPECT_EQ(view->queryInterface(Steinberg::IPlugView::iid.data(), &obj), Steinberg::kResultOk);
  EXPECT_EQ(obj, view.get());
  view->release();
}
