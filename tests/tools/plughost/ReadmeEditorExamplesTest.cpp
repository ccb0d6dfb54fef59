// The README's editor examples, run as a user copies them: each one runs on its own X server and gives
// the sizes its comment states.
#include "../../support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
/** Every "plughost editor ..." line of the README's examples. */
std::vector<std::string> EditorExamples()
{
  std::ifstream in(fs::path(VC_SOURCE_DIR) / "README.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("plughost editor ", 0) == 0)
      lines.push_back(line);
  return lines;
}

void Replace(std::string& s, const std::string& from, const std::string& to)
{
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}
} // namespace

#ifdef VC_VST2_MODULE
TEST(ReadmeEditorExamples, EachRunsOnItsOwnXServerAndGivesTheSizeItStates)
{
  if (access("/usr/bin/Xvfb", X_OK) != 0)
    GTEST_SKIP() << "no Xvfb";
  const std::vector<std::string> examples = EditorExamples();
  ASSERT_GE(examples.size(), 4u);
  const fs::path dir = fs::temp_directory_path() / ("vc-readme-editor-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const std::string& example : examples)
  {
    SCOPED_TRACE(example);
    const size_t hash = example.find(" # ");
    const std::string comment = hash == std::string::npos ? "" : example.substr(hash);
    std::string args =
        example.substr(std::string("plughost ").size(), hash - std::string("plughost ").size());
    // Without --xvfb an example needs a desktop the reader may not have.
    EXPECT_NE(args.find("--xvfb"), std::string::npos);
    Replace(args, "<bundle>", VC_VST3_BUNDLE);
    Replace(args, "~/.vst/VelmoraCoilwave.so", VC_VST2_MODULE);
    const vctest::ProgramResult r =
        vctest::RunProgram("cd \"" + dir.string() + "\" && " VC_PLUGHOST_EXE, args);
    EXPECT_EQ(r.code, 0) << r.output;
    std::smatch size;
    if (std::regex_search(comment, size, std::regex("(\\d+) x (\\d+)")))
      EXPECT_NE(r.output.find("(" + size[1].str() + " x " + size[2].str() + ")"), std::string::npos)
          << r.output;
  }
  fs::remove_all(dir);
}
#endif
