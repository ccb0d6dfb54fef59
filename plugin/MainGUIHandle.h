#pragma once

class MainGUI;

/** Owns the open editor's MainGUI. The editor side hands over, with the object, how to delete it and how to
 *  feed it the spring levels, so the plug-in core builds and runs without the editor. UI thread only. */
class MainGUIHandle
{
public:
  using DestroyFunc = void (*)(MainGUI*);
  using UpdateSpringsFunc = void (*)(MainGUI&, double* levels, int springsValue);

  MainGUIHandle() = default;
  ~MainGUIHandle() { Reset(); }
  MainGUIHandle(const MainGUIHandle&) = delete;
  MainGUIHandle& operator=(const MainGUIHandle&) = delete;

  /** Deletes the object held, then holds gui (may be null). */
  void Reset(MainGUI* gui = nullptr, DestroyFunc destroy = nullptr,
             UpdateSpringsFunc update = nullptr) noexcept
  {
    MainGUI* old = mGUI;
    DestroyFunc oldDestroy = mDestroy;
    mGUI = gui;
    mDestroy = destroy;
    mUpdateSprings = update;
    if (old != nullptr && oldDestroy != nullptr)
      oldDestroy(old);
  }

  MainGUI* Get() const noexcept { return mGUI; }
  explicit operator bool() const noexcept { return mGUI != nullptr; }

  /** MainGUI::UpdateSprings on the object held; nothing when none. */
  void UpdateSprings(double* levels, int springsValue) const
  {
    if (mGUI != nullptr && mUpdateSprings != nullptr)
      mUpdateSprings(*mGUI, levels, springsValue);
  }

private:
  MainGUI* mGUI = nullptr;
  DestroyFunc mDestroy = nullptr;
  UpdateSpringsFunc mUpdateSprings = nullptr;
};
