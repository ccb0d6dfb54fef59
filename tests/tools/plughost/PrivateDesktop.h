#pragma once

#include "XvfbServer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace vctest
{
/** What an editor test runs on: a private X server (DISPLAY points at it) and, first on PATH, a desktop
 *  file dialog that answers with the path in VC_TEST_PROMPT_ANSWER. Without Xvfb it is not Ready(). */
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
    std::ofstream(mPromptDir / "zenity") << "#!/bin/sh\nprintf '%s\\n' \"$VC_TEST_PROMPT_ANSWER\"\n";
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

private:
  std::unique_ptr<vchost::XvfbServer> mServer;
  std::filesystem::path mPromptDir;
};
} // namespace vctest
