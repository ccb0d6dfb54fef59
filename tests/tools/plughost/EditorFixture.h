#pragma once

#include "PrivateDesktop.h"

#include <gtest/gtest.h>

#include <memory>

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

  static inline std::unique_ptr<PrivateDesktop> desktop;
  std::unique_ptr<Module> module;
  std::unique_ptr<Plugin> plugin;
  std::unique_ptr<Editor> editor;
};
} // namespace vctest
