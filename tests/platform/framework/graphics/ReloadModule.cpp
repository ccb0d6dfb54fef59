// A plug-in-like module that draws a picture; the reload test loads, uses and unloads it twice.
#include "IControls.h"
#include "IGraphicsHeadless.h"

using namespace iplug;
using namespace iplug::igraphics;

namespace
{
class NoParamsDelegate : public IEditorDelegate
{
public:
  void SendParameterValueFromUI(int, double) override {}
  void BeginInformHostOfParamChangeFromUI(int) override {}
  void EndInformHostOfParamChangeFromUI(int) override {}
  int NParams() const override { return 0; }
  IParam* GetParam(int) override { return nullptr; }
  const IParam* GetParam(int) const override { return nullptr; }
};
} // namespace

/** Draws the SVG at path over a 40 by 40 surface; returns the red channel of its centre, -1 when it failed.
 */
extern "C" [[gnu::visibility("default")]] int vc_reload_module_draw(const char* path)
{
  NoParamsDelegate dlg;
  IGraphicsHeadless g(dlg, 40, 40);
  const ISVG svg = g.LoadSVG(path);
  if (!svg.IsValid())
    return -1;
  g.AttachControl(new ISVGControl(g.GetBounds(), svg));
  g.Draw(true);
  return g.GetPixel(20, 20).R;
}
