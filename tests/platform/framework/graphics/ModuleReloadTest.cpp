#include "GraphicsFixture.h"

#include <dlfcn.h>

using namespace gfxtest;

// A host may unload a plug-in and load it again in the same process; the drawing must work each time.
TEST(ModuleReload, AModuleThatDrawsCanBeUnloadedAndLoadedAgain)
{
  for (int round = 0; round < 3; ++round)
  {
    void* module = dlopen(VC_RELOAD_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto draw = reinterpret_cast<int (*)(const char*)>(dlsym(module, "vc_reload_module_draw"));
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw(DataPath("red.svg").c_str()), 255) << "round " << round;
    EXPECT_EQ(dlclose(module), 0);
  }
}
