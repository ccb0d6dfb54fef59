#pragma once

#include "EditorPoints.h"
#include "PrivateDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace vctest
{
/** A plug-in's editor in a window of our own host on a private desktop (one for the suite): each test starts
 *  with the format's module, an instance and its editor, open. Skipped without Xvfb. */
template <class Module, class Plugin, class Editor>
class EditorFixture : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { desktop = std::make_unique<PrivateDesktop>(); }
  static void TearDownTestSuite() { desktop.reset(); }

  void SetUp() override
  {
    if (!desktop->Ready())
      GTEST_SKIP() << "no Xvfb";
    Load();
    editor = std::make_unique<Editor>(*plugin);
    editor->Open();
  }
  void TearDown() override
  {
    editor.reset();
    plugin.reset();
    module.reset();
  }

  /** Loads the format's module and makes the instance whose editor the test opens. */
  virtual void Load() = 0;

  /** Presses the button at point, answers its file dialog with path and waits until a message box shows
   *  text; false when none does. */
  bool AnswerShowsMessage(const int (&point)[2], const std::string& path, const std::string& text)
  {
    desktop->ClearDialogLog();
    setenv("VC_TEST_PROMPT_ANSWER", path.c_str(), 1);
    editor->Run(500); // a press soon after the last one on the same button would count as a double click
    editor->Click(point[0], point[1]);
    const bool shown =
        editor->RunUntil([&] { return desktop->DialogLog().find("--text=" + text) != std::string::npos; },
                         EditorPoints::kPatienceMs);
    if (!shown)
      ADD_FAILURE() << "dialogs shown:\n" << desktop->DialogLog();
    return shown;
  }

  static inline std::unique_ptr<PrivateDesktop> desktop;
  std::unique_ptr<Module> module;
  std::unique_ptr<Plugin> plugin;
  std::unique_ptr<Editor> editor;
};
} // namespace vctest
