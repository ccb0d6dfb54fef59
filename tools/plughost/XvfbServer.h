#pragma once

#include <string>
#include <sys/types.h>

namespace vchost
{
/** A private virtual X server (Xvfb) on a free display, for running editors without a screen. It is stopped
 *  when the object goes. */
class XvfbServer
{
public:
  /** Starts Xvfb with one screen of the given size; Ready() tells whether it answers. */
  explicit XvfbServer(int width = 1600, int height = 1200);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Ready() const noexcept { return mPid > 0; }
  /** The display name, ":N". */
  const std::string& Name() const noexcept { return mName; }

private:
  pid_t mPid = -1;
  std::string mName;
};
} // namespace vchost
