/*
 * Owns the editor's IGraphics surface on behalf of a delegate and remembers its size and scale
 * between a close and the next open. Open builds the surface through the delegate's factory,
 * restores the remembered size, opens the window, hands the surface to the delegate and runs the
 * layout. Close lets the delegate release what it holds, records the size, and then Discard
 * detaches and destroys the surface.
 */
#include "EditorController.h"

#include "IGraphics.h"

namespace iplug
{
namespace igraphics
{

EditorController::EditorController(IGEditorDelegate& dlg) noexcept : mDelegate(dlg) {}

EditorController::~EditorController()
{
  Close();
}

void EditorController::Discard() noexcept
{
  // The delegate is detached before the window closes, so it no longer reaches the surface being
  // destroyed.
  mDelegate.SetUI(nullptr, nullptr);
  if (mGraphics)
    mGraphics->CloseWindow();
  mGraphics.reset();
}

IGraphics* EditorController::Open(void* parent)
{
  // An existing surface is moved to the new parent rather than rebuilt, keeping its layout.
  if (mGraphics)
  {
    mGraphics->CloseWindow();
    mGraphics->OpenWindow(parent);
    return mGraphics.get();
  }
  if (!mDelegate.mMakeGraphicsFunc)
    return nullptr;
  mGraphics.reset(mDelegate.mMakeGraphicsFunc());
  if (!mGraphics)
    return nullptr;
  bool handedToDelegate = false;
  try
  {
    // Only a positive size and scale, as Close records them, are applied; otherwise the surface
    // keeps the size it was made with.
    if (mClosedWidth > 0 && mClosedHeight > 0 && mClosedScale > 0.f)
      mGraphics->Resize(mClosedWidth, mClosedHeight, mClosedScale);
    if (!mGraphics->OpenWindow(parent))
    {
      Discard();
      return nullptr;
    }
    mDelegate.SetUI(mGraphics.get(), mGraphics.get());
    handedToDelegate = true;
    if (mDelegate.mLayoutFunc)
      mDelegate.mLayoutFunc(mGraphics.get());
    mDelegate.OnUIOpen();
    mGraphics->Draw(true);
  }
  catch (...)
  {
    // What the layout built may point into the surface: the close hook lets it go before the surface does,
    // as at a normal close.
    struct DiscardOnExit
    {
      EditorController& editor;
      ~DiscardOnExit() { editor.Discard(); }
    } discard{*this};
    // OnUIClose runs only if SetUI ran, so the delegate is closed only when it was handed the
    // surface.
    if (handedToDelegate)
      mDelegate.OnUIClose();
    throw;
  }
  return mGraphics.get();
}

void EditorController::Close()
{
  if (!mGraphics)
    return;
  mDelegate.OnUIClose();
  // Recorded before Discard destroys the surface, for the next Open and for WindowSize.
  mClosedWidth = mGraphics->Width();
  mClosedHeight = mGraphics->Height();
  mClosedScale = mGraphics->GetDrawScale();
  Discard();
}

std::pair<int, int> EditorController::WindowSize(int designWidth, int designHeight) const noexcept
{
  if (mGraphics)
    return {mGraphics->WindowWidth(), mGraphics->WindowHeight()};
  if (mClosedScale > 0.f)
    return {IGraphics::ToWindowPixels(mClosedWidth, mClosedScale),
            IGraphics::ToWindowPixels(mClosedHeight, mClosedScale)};
  return {designWidth, designHeight};
}

void EditorController::OnTimer()
{
  mDelegate.OnIdleTick();
  if (mGraphics)
    mGraphics->OnIdleTick();
}

} // namespace igraphics
} // namespace iplug
