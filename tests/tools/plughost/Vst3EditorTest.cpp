#include "Vst3Editor.h"
#include "Vst3Module.h"
#include "Vst3Plugin.h"
#include "XvfbServer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace vchost;
namespace fs = std::filesystem;

namespace
{
constexpr Steinberg::Vst::ParamID kTime = 1;

// Points of the editor at its design size: the Time knob, the buttons, the corner handle.
constexpr int kTimeKnob[2] = {451, 115};
constexpr int kLoad[2] = {498, 562};
constexpr int kSave[2] = {694, 562};
constexpr int kCorner[2] = {792, 592};

/** The bundle's editor in a window of our own host under a private X server. The desktop's file dialog is
 *  a script that answers with the path in VC_TEST_PROMPT_ANSWER. */
class BundleEditorTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    server = std::make_unique<XvfbServer>();
    if (!server->Ready())
      return;
    setenv("DISPLAY", server->Name().c_str(), 1);
    promptDir = fs::temp_directory_path() / ("vc-prompt-" + std::to_string(getpid()));
    fs::create_directories(promptDir);
    std::ofstream(promptDir / "zenity") << "#!/bin/sh\nprintf '%s\\n' \"$VC_TEST_PROMPT_ANSWER\"\n";
    fs::permissions(promptDir / "zenity", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    setenv("PATH", (promptDir.string() + ":" + (path ? path : "/usr/bin")).c_str(), 1);
  }
  static void TearDownTestSuite()
  {
    server.reset();
    std::error_code ec;
    fs::remove_all(promptDir, ec);
  }

  void SetUp() override
  {
    if (!server->Ready())
      GTEST_SKIP() << "no Xvfb";
    module = std::make_unique<Vst3Module>(VC_VST3_BUNDLE);
    plugin = std::make_unique<Vst3Plugin>(*module, module->FindEffectClass());
    editor = std::make_unique<Vst3Editor>(*plugin);
    editor->Open();
  }
  void TearDown() override
  {
    editor.reset();
    plugin.reset();
    module.reset();
  }

  static std::unique_ptr<XvfbServer> server;
  static fs::path promptDir;
  std::unique_ptr<Vst3Module> module;
  std::unique_ptr<Vst3Plugin> plugin;
  std::unique_ptr<Vst3Editor> editor;
};
std::unique_ptr<XvfbServer> BundleEditorTest::server;
fs::path BundleEditorTest::promptDir;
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
  EXPECT_NEAR(px[2], 32, 4);
  EXPECT_NEAR(px[1], 32, 4);
  EXPECT_NEAR(px[0], 32, 4);
  cairo_surface_destroy(png);
}

TEST_F(BundleEditorTest, DraggingAKnobReachesThePlugInAndTheHost)
{
  const double before = plugin->Normalized(kTime);
  editor->Drag(kTimeKnob[0], kTimeKnob[1], kTimeKnob[0], kTimeKnob[1] - 80);
  const double after = plugin->Normalized(kTime);
  EXPECT_GT(after, before);
  bool performed = false;
  for (const auto& e : plugin->Handler().Edits())
    performed |= e.kind == 'p' && e.id == kTime;
  EXPECT_TRUE(performed);
}

TEST_F(BundleEditorTest, SaveWritesAnFxpFileThatLoadBringsBack)
{
  const fs::path file = fs::temp_directory_path() / ("vc-editor-" + std::to_string(getpid()) + ".fxp");
  fs::remove(file);
  setenv("VC_TEST_PROMPT_ANSWER", file.c_str(), 1);

  editor->Drag(kTimeKnob[0], kTimeKnob[1], kTimeKnob[0], kTimeKnob[1] - 60);
  const double saved = plugin->Normalized(kTime);
  editor->Click(kSave[0], kSave[1]);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 84u);

  editor->Drag(kTimeKnob[0], kTimeKnob[1], kTimeKnob[0], kTimeKnob[1] + 120);
  ASSERT_NE(plugin->Normalized(kTime), saved);
  editor->Click(kLoad[0], kLoad[1]);
  EXPECT_DOUBLE_EQ(plugin->Normalized(kTime), saved);
  fs::remove(file);
}

TEST_F(BundleEditorTest, TheCornerHandleScalesTheWindowAndAReopenedEditorKeepsTheScale)
{
  editor->Drag(kCorner[0], kCorner[1], kCorner[0] + 400, kCorner[1] + 300);
  const int width = editor->Width();
  const int height = editor->Height();
  EXPECT_GT(width, 1000);
  // One scale for both sides, each rounded to whole pixels.
  EXPECT_NEAR(width / 800.0, height / 600.0, 0.002);
  editor->Close();
  editor->Open();
  EXPECT_EQ(editor->Width(), width);
  EXPECT_EQ(editor->Height(), height);
}
