/*
 * Bridges the VST2 editor opcodes to the editor delegate. GetRect reports the window size, Open
 * has the delegate build its UI in the host's window and keeps it only when it is the Linux
 * graphics, Idle pumps that surface's events and timer, and Close undoes Open. While open, the
 * surface's resize requests go to the SizeWindowFunc given at construction, and the destructor
 * closes any editor still open.
 */
#include "IPlugVST2Editor.h"

#include "IGraphicsLinux.h"

#include <algorithm>
#include <cstdint>

namespace iplug
{
namespace
{
VstInt16 Coordinate(int pixels) noexcept
{
  // ERect holds 16-bit values, so sizes are clamped to 0..32767; e.g. 40000 becomes 32767.
  return static_cast<VstInt16>(std::clamp(pixels, 0, static_cast<int>(INT16_MAX)));
}
} // namespace

IPlugVST2Editor::IPlugVST2Editor(IEditorDelegate& dlg, int designWidth, int designHeight,
                                 SizeWindowFunc sizeWindow)
    : mController(dlg), mDesignWidth(designWidth), mDesignHeight(designHeight),
      mSizeWindow(std::move(sizeWindow))
{
}

IPlugVST2Editor::~IPlugVST2Editor()
{
  Close();
}

ERect* IPlugVST2Editor::GetRect() noexcept
{
  const auto [width, height] = mController.WindowSize(mDesignWidth, mDesignHeight);
  // ERect's fields run top, left, bottom, right, which puts height before width.
  mRect = ERect{0, 0, Coordinate(height), Coordinate(width)};
  return &mRect;
}

bool IPlugVST2Editor::Open(void* parentWindow)
{
  // Any other kind of surface, or none, is closed again and the host is told the editor failed.
  auto* surface = dynamic_cast<igraphics::IGraphicsLinux*>(mController.Open(parentWindow));
  if (!surface)
  {
    mController.Close();
    return false;
  }
  // The corner handle changes the draw scale: the window asks the host to follow its new size.
  surface->SetResizeRequestFunc(
      [this](int width, int height)
      {
        if (mSizeWindow)
          mSizeWindow(width, height);
      });
  return true;
}

void IPlugVST2Editor::Close()
{
  // The resize callback captures this, so it is cleared before the UI closes.
  if (auto* surface = dynamic_cast<igraphics::IGraphicsLinux*>(mController.GetUI()))
    surface->SetResizeRequestFunc(nullptr);
  mController.Close();
}

void IPlugVST2Editor::Idle()
{
  if (auto* surface = dynamic_cast<igraphics::IGraphicsLinux*>(mController.GetUI()))
  {
    surface->ProcessEvents();
    // Events are handled before the timer, and neither runs while no UI is open.
    mController.OnTimer();
  }
}

} // namespace iplug
