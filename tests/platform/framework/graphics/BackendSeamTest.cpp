#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The Cairo back-end and the platform surfaces built on it may use Cairo, librsvg and FreeType; nothing
// else that draws may, so another back-end can stand in without touching the core or the controls.
bool IsBackEndFile(const std::string& name)
{
  return name.find("Cairo") != std::string::npos || name.rfind("IGraphicsLinux.", 0) == 0 ||
         name.rfind("IGraphicsHeadless.", 0) == 0;
}

} // namespace

TEST(DrawingBackEndSeam, CoreControlsAndEditorNameNoBackEndTypeOrHeader)
{
  const std::regex backEnd(R"(cairo|[Rr]svg|\bFT_|ft2build|freetype|#include\s*"[^"]*Cairo[^"]*")");
  const fs::path root(VC_SOURCE_ROOT);
  std::vector<std::string> scanned, offenders;
  for (const char* folder : {"platform/framework/graphics", "controls", "editor"})
  {
    for (const auto& entry : fs::directory_iterator(root / folder))
    {
      const std::string name = entry.path().filename().string();
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp") || IsBackEndFile(name))
        continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string body = text.str();
      std::smatch m;
      if (std::regex_search(body, m, backEnd))
        offenders.push_back(std::string(folder) + "/" + name + ": " + m.str());
      scanned.push_back(name);
    }
  }
  // The scan must have seen the core it guards.
  for (const char* core : {"IGraphics.h", "IGraphics.cpp", "ILayer.h", "ISVG.h", "IControl.h", "MainGUI.cpp"})
    EXPECT_NE(std::find(scanned.begin(), scanned.end(), core), scanned.end()) << core;
  EXPECT_TRUE(offenders.empty()) << ::testing::PrintToString(offenders);
}
