#pragma once

#include "HostedEditor.h"

namespace vchost
{
class Vst2Plugin;

/** A VST2 plug-in's editor in a window of the host: opened with effEditOpen in the host's window, served
 *  with effEditIdle every 10 ms as Linux DAWs do, and followed when it asks the host to size the window.
 *  UI thread only. */
class Vst2Editor final : public HostedEditor
{
public:
  static constexpr int kIdleMs = 10;

  explicit Vst2Editor(Vst2Plugin& plugin);
  ~Vst2Editor() override;

  /** effEditGetRect for the size, a host window of it, effEditOpen in it. */
  void Open() override;
  /** effEditClose, then the host window goes; nothing when closed. */
  void Close() override;
  bool IsOpen() const noexcept override { return mOpen; }

private:
  /** effEditIdle when it is due, then a pause until the next one or the end. */
  void Serve(Clock::time_point until) override;
  /** The size effEditGetRect gives; false when the plug-in gives none. */
  bool EditorSize(int& width, int& height) const;

  Vst2Plugin& mPlugin;
  bool mOpen = false;
  Clock::time_point mNextIdle{};
};
} // namespace vchost
