/*
 * Tests that locate the plug-in's resource folder from the file of the loaded module, not from the
 * working directory. ResourceFolderFor maps a module path to its folder, Folder applies that to
 * the running test program, and ModuleFileOf gives an empty path for an address no module holds.
 * MakeGraphics is then checked to build the X11 surface with that folder as its resource path, so
 * fonts and SVGs load from it by bare file name.
 */
#include "ModuleResources.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "IGraphicsLinux.h"
#include "MakeGraphics.h"

namespace fs = std::filesystem;

TEST(ModuleResources, ResourcesLieInTheBundleBesideTheSharedObjectOrAboveTheProgram)
{
  struct Case
  {
    const char* moduleFile;
    const char* resources;
  };
  // A shared object inside a bundle's Contents/<arch> folder maps to Contents/Resources. A lone
  // shared object maps to a folder beside it named after the file without its extension. Any other
  // program maps to Resources one level above its own directory. An empty path maps to an empty
  // result.
  const Case cases[] = {
      {"/home/u/.vst3/VelmoraCoilwave.vst3/Contents/x86_64-linux/VelmoraCoilwave.so",
       "/home/u/.vst3/VelmoraCoilwave.vst3/Contents/Resources"},
      {"/home/u/.vst/VelmoraCoilwave.so", "/home/u/.vst/VelmoraCoilwave"},
      {"/usr/lib/vst/Velmora/VelmoraCoilwave.so", "/usr/lib/vst/Velmora/VelmoraCoilwave"},
      {"/opt/x/editor_tests", "/opt/Resources"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ModuleResources::ResourceFolderFor(c.moduleFile), c.resources) << c.moduleFile;
}

TEST(ModuleResources, TheFolderIsFoundFromThisProgramNotTheWorkingDirectory)
{
  const fs::path exe = fs::canonical("/proc/self/exe");
  const fs::path before = fs::current_path();
  // Moving to the temp directory makes any lookup relative to the working directory miss the files
  // checked below.
  fs::current_path(fs::temp_directory_path());
  const std::string folder = ModuleResources::Folder();
  // Restored before the expectations so later tests run in the original directory.
  fs::current_path(before);
  // Same rule as the program case in the first test: the executable's directory sits beside
  // Resources.
  EXPECT_EQ(folder, (exe.parent_path().parent_path() / "Resources").string());
  for (const char* file : {"Roboto-Regular.ttf", "TitilliumWeb-Regular.ttf", "Oxanium-Medium.ttf",
                           "vovuz.svg", "vovuz-grey.svg"})
    EXPECT_TRUE(fs::exists(fs::path(folder) / file)) << file;
}

TEST(ModuleResources, AnAddressOutsideAnyModuleHasNoFolder)
{
  // A null address lies in no module, so no module file and no folder.
  EXPECT_EQ(ModuleResources::ModuleFileOf(nullptr), "");
}

TEST(MakeGraphics, GivesTheX11SurfaceAtTheEditorSizeRateAndScaleReadingTheModulesResources)
{
  VelmoraCoilwave plug{iplug::InstanceInfo{}};
  std::unique_ptr<iplug::igraphics::IGraphics> surface(MakeGraphics(plug, 800, 600, 60, 1.f));
  ASSERT_NE(dynamic_cast<iplug::igraphics::IGraphicsLinux*>(surface.get()), nullptr);
  EXPECT_EQ(surface->Width(), 800);
  EXPECT_EQ(surface->Height(), 600);
  EXPECT_EQ(surface->FPS(), 60);
  EXPECT_EQ(surface->GetDrawScale(), 1.f);
  EXPECT_EQ(surface->GetDelegate(), &plug);
  // The surface reads from the folder Folder() finds, so the two loads below resolve bare file
  // names there.
  EXPECT_EQ(std::string(surface->GetResourcePath()), ModuleResources::Folder());
  EXPECT_TRUE(surface->LoadFont("Probe", "Oxanium-Medium.ttf"));
  EXPECT_TRUE(surface->LoadSVG("vovuz.svg").IsValid());
}
