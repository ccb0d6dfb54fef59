#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace iplug
{
namespace igraphics
{
class IGraphics;
} // namespace igraphics

class IParam;

enum EParamSource
{
  kReset,
  kHost,
  kPresetRecall,
  kUI,
  kDelegate
};

/** What an open editor receives from the delegate. The editor surface implements it; the delegate holds
 *  no editor types, so the plug-in core builds without the drawing side. */
class IEditorSink
{
public:
  virtual ~IEditorSink() = default;

  /** A parameter's value for every control bound to it (normalised 0..1). UI thread. */
  virtual void SetControlValueFromDelegate(int paramIdx, double normalizedValue) = 0;
};

/** The editor side of a plug-in object: the two editor slots, the open surface, the UI-to-plug-in channel
 *  and the editor hooks. The plug-in base derives from it; the drawing side drives the editor's life
 *  through it. */
class IEditorDelegate
{
public:
  IEditorDelegate() = default;
  virtual ~IEditorDelegate() = default;
  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  // Hooks, UI thread.
  virtual void OnUIOpen();
  virtual void OnUIClose() {}
  virtual bool OnMessage(int msgTag, int ctrlTag, int dataSize, const void* pData);
  /** Every tick of the 20 ms idle timer, editor open or not. UI/timer thread. */
  virtual void OnIdle() {}

  /** What the idle timer calls every 20 ms: first hands the editor the parameter values queued by other
   *  threads, then calls OnIdle. UI/timer thread. */
  void OnIdleTick();

  /** Notifies the editor of a parameter value from any thread without waiting: delivered at once on the UI
   *  thread of the open editor, otherwise kept (one slot per parameter, newest wins) until the next
   *  OnIdleTick. Lock-free and allocation-free; the audio thread may call it. */
  void SendParameterValueFromAPI(int paramIdx, double value, bool normalized) noexcept;

  /** Calls OnMessage at once, on the calling thread; the answer is not passed back. UI thread. */
  void SendArbitraryMsgFromUI(int msgTag, int ctrlTag = -1, int dataSize = 0, const void* pData = nullptr);

  /** Hands a value to every editor control bound to paramIdx; no OnParamChange. Nothing without an editor.
   *  UI thread; values from other threads go through the plug-in base's queue. */
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized);

  /** An editor control changed a parameter (normalised value): the plug-in base sets the parameter, calls
   *  OnParamChange(idx, kUI), tells the host, and updates the other controls of the parameter. UI thread. */
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue) = 0;
  /** A gesture on a parameter starts or ends (host automation recording). UI thread. */
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) = 0;
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) = 0;

  /** Parameter access for the editor's controls. */
  virtual int NParams() const = 0;
  virtual IParam* GetParam(int paramIdx) = 0;
  virtual const IParam* GetParam(int paramIdx) const = 0;

  /** The open editor's surface; null when no editor is open. */
  igraphics::IGraphics* GetUI() const noexcept { return mGraphics; }

  /** Set by the editor's owner when a surface is opened and cleared before it is deleted. UI thread. */
  void SetUI(igraphics::IGraphics* graphics, IEditorSink* sink) noexcept
  {
    mGraphics = graphics;
    mEditorSink = sink;
    if (graphics != nullptr)
      mUIThread.store(std::this_thread::get_id(), std::memory_order_release);
  }

  /** True on the thread that last opened an editor. */
  bool IsUIThread() const noexcept
  {
    return mUIThread.load(std::memory_order_acquire) == std::this_thread::get_id();
  }

  // The make-graphics and layout slots, installed by the plug-in's constructor.
  std::function<igraphics::IGraphics*()> mMakeGraphicsFunc;
  std::function<void(igraphics::IGraphics*)> mLayoutFunc;

protected:
  /** Makes one pending-value slot per parameter; the plug-in base calls it once from its constructor. */
  void InitEditorValueQueue(int nParams);

private:
  struct PendingValue
  {
    std::atomic<bool> mPending{false};
    std::atomic<double> mNormalized{0.};
  };

  igraphics::IGraphics* mGraphics = nullptr;
  IEditorSink* mEditorSink = nullptr;
  std::atomic<std::thread::id> mUIThread{};
  std::unique_ptr<PendingValue[]> mPendingValues;
  int mNPendingValues = 0;
};

} // namespace iplug
