#pragma once

#include "XvfbServer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace vctest
{
/** What an editor test runs on: a private X server (DISPLAY points at it) and, first on PATH, a desktop
 *  dialog program that answers with the path in VC_TEST_PROMPT_ANSWER and logs its arguments (a message box
 *  shows its text as "--text=..."). Without Xvfb it is not Ready(). */
class PrivateDesktop
{
public:
  PrivateDesktop()
  {
    mServer = std::make_unique<vchost::XvfbServer>();
    if (!mServer->Ready())
      return;
    setenv("DISPLAY", mServer->Name().c_str(), 1);
    mPromptDir = std::filesystem::temp_directory_path() / ("vc-prompt-" + std::to_string(getpid()));
    std::filesystem::create_directories(mPromptDir);
    std::ofstream(mPromptDir / "zenity") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << LogPath().string()
                                         << "'\nprintf '%s\\n' \"$VC_TEST_PROMPT_ANSWER\"\n";
    std::filesystem::permissions(mPromptDir / "zenity", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    setenv("PATH", (mPromptDir.string() + ":" + (path ? path : "/usr/bin")).c_str(), 1);
  }
  ~PrivateDesktop()
  {
    mServer.reset();
    std::error_code ec;
    std::filesystem::remove_all(mPromptDir, ec);
  }
  PrivateDesktop(const PrivateDesktop&) = delete;
  PrivateDesktop& operator=(const PrivateDesktop&) = delete;

  bool Ready() const noexcept { return mServer->Ready(); }

  /** The arguments of every dialog shown since the last ClearDialogLog, one a line. */
  std::string DialogLog() const
  {
    std::ifstream in(LogPath());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void ClearDialogLog() const
  {
    std::error_code ec;
    std::filesystem::remove(LogPath(), ec);
  }

private:
  std::filesystem::path LogPath() const { return mPromptDir / "dialogs.log"; }

  std::unique_ptr<vchost::XvfbServer> mServer;
  std::filesystem::path mPromptDir;
};
} // namespace vctest
