#include "XvfbServer.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vchost
{

XvfbServer::XvfbServer(int width, int height)
{
  const char* xvfb = "/usr/bin/Xvfb";
  if (access(xvfb, X_OK) != 0)
    return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  for (int display = 500 + getpid() % 300; display < 1000; display += 11)
  {
    const std::string number = std::to_string(display);
    std::string lock = "/tmp/.X";
    lock += number;
    lock += "-lock";
    if (access(lock.c_str(), F_OK) == 0)
      continue;
    std::string name = ":";
    name += number;
    // Without -noreset the server restarts whenever its last client leaves, refusing new ones meanwhile.
    std::vector<std::string> args = {xvfb, name, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    // A server of our own goes with us, even when this process dies without cleaning up.
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0)
      return;
    if (pid == 0)
    {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent)
        _exit(1);
      execv(xvfb, argv.data());
      _exit(127);
    }
    for (int attempt = 0; attempt < 100; ++attempt)
    {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid)
      {
        pid = -1; // lost the display to another server: try the next one
        break;
      }
      if (Display* d = XOpenDisplay(name.c_str()))
      {
        XCloseDisplay(d);
        // Make sure the answer came from our server, not one that already held the display.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
          pid = -1;
          break;
        }
        mPid = pid;
        mName = name;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (pid > 0)
    {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  }
}

XvfbServer::~XvfbServer()
{
  if (mPid > 0)
  {
    kill(mPid, SIGTERM);
    int status = 0;
    waitpid(mPid, &status, 0);
  }
}

} // namespace vchost
