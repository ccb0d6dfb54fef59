#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vchost
{
class Vst3Plugin;

/** The command line of the host program: info, render, state and editor. Run returns the exit code; errors
 * are written to err as one clear line. */
class PlugHostCli
{
public:
  PlugHostCli(std::ostream& out, std::ostream& err) : mOut(out), mErr(err) {}

  int Run(const std::vector<std::string>& args);

  static const char* Usage();

private:
  int Info(const std::vector<std::string>& args);
  int Render(const std::vector<std::string>& args);
  int State(const std::vector<std::string>& args);
  int Editor(const std::vector<std::string>& args);
  /** Applies "name=value" settings in the plug-in's own texts; throws on an unknown name or value. */
  void ApplySettings(Vst3Plugin& plugin, const std::vector<std::string>& settings);

  std::ostream& mOut;
  std::ostream& mErr;
};
} // namespace vchost
