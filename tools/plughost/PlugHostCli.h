#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vchost
{
class LoadedPlugin;

/** The command line of the host program: info, render, state and editor on VST3 bundles and VST2 modules
 *  alike, aax, moduleinfo and compare. Run returns the exit code; errors are written to err as one clear
 *  line. */
class PlugHostCli
{
public:
  /** progress: whether err is a terminal, where a render may show a progress line (carriage returns). */
  PlugHostCli(std::ostream& out, std::ostream& err, bool progress = false)
      : mOut(out), mErr(err), mProgress(progress)
  {
  }

  int Run(const std::vector<std::string>& args);

  static const char* Usage();

private:
  int Info(const std::vector<std::string>& args);
  int Render(const std::vector<std::string>& args);
  int State(const std::vector<std::string>& args);
  int Editor(const std::vector<std::string>& args);
  /** Registers an AAX module with a recording collection, prints its description, then drives an instance. */
  int Aax(const std::vector<std::string>& args);
  int ModuleInfo(const std::vector<std::string>& args);
  int Compare(const std::vector<std::string>& args);
  void InfoVst3(LoadedPlugin& loaded);
  void InfoVst2(LoadedPlugin& loaded);

  std::ostream& mOut;
  std::ostream& mErr;
  bool mProgress;
};
} // namespace vchost
