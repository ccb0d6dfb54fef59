#pragma once

#include "IPlugAPIBase.h"
#include "vst3/ComPtr.h"
#include "vst3/IAudioProcessor.h"
#include "vst3/IComponent.h"
#include "vst3/IComponentHandler.h"
#include "vst3/IEditController.h"
#include "vst3/IProcessContextRequirements.h"

#include <atomic>
#include <memory>

namespace iplug
{
namespace igraphics
{
class EditorController;
} // namespace igraphics

/** The VST3 format base: one object that is both the processing component and the edit controller (a
 *  single component). It starts with one reference, which the creator owns.
 *
 *  Parameters keep their index as ID; one more parameter, "Bypass", follows them. The host state is the
 *  plug-in's state chunk followed by the bypass flag as a 32-bit integer.
 *
 *  Threads: the interface calls are made on the host's UI thread, except process (audio thread) and
 *  setProcessing (UI or audio thread), as the interface defines them. */
class IPlugVST3 : public IPlugAPIBase,
                  public Steinberg::Vst::IComponent,
                  public Steinberg::Vst::IAudioProcessor,
                  public Steinberg::Vst::IEditController,
                  public Steinberg::Vst::IProcessContextRequirements
{
public:
  IPlugVST3(const InstanceInfo& info, const Config& config);
  ~IPlugVST3() override;

  /** ID of the bypass parameter (after the plug-in's own parameters). */
  Steinberg::Vst::ParamID BypassParamID() const noexcept
  {
    return static_cast<Steinberg::Vst::ParamID>(NParams());
  }
  bool GetBypassed() const noexcept { return mBypass.load(std::memory_order_relaxed); }

  // FUnknown, any thread.
  Steinberg::tresult queryInterface(const char* iidBytes, void** obj) override;
  Steinberg::uint32 addRef() override;
  Steinberg::uint32 release() override;

  // IPluginBase (both paths), UI thread.
  Steinberg::tresult initialize(Steinberg::FUnknown* context) override;
  Steinberg::tresult terminate() override;

  // IComponent, UI thread.
  Steinberg::tresult getControllerClassId(char* classId) override;
  Steinberg::tresult setIoMode(Steinberg::Vst::IoMode mode) override;
  Steinberg::int32 getBusCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
  Steinberg::tresult getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
  Steinberg::tresult getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                    Steinberg::Vst::RoutingInfo& outInfo) override;
  Steinberg::tresult activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                 Steinberg::int32 index, Steinberg::TBool state) override;
  Steinberg::tresult setActive(Steinberg::TBool state) override;
  Steinberg::tresult setState(Steinberg::IBStream* state) override;
  Steinberg::tresult getState(Steinberg::IBStream* state) override;

  // IAudioProcessor: UI thread but process (audio thread) and setProcessing (UI or audio thread).
  Steinberg::tresult setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                        Steinberg::Vst::SpeakerArrangement* outputs,
                                        Steinberg::int32 numOuts) override;
  Steinberg::tresult getBusArrangement(Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                       Steinberg::Vst::SpeakerArrangement& arr) override;
  Steinberg::tresult canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;
  Steinberg::uint32 getLatencySamples() override;
  Steinberg::tresult setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
  Steinberg::tresult setProcessing(Steinberg::TBool state) override;
  Steinberg::tresult process(Steinberg::Vst::ProcessData& data) override;
  Steinberg::uint32 getTailSamples() override;

  // IProcessContextRequirements, UI thread.
  Steinberg::uint32 getProcessContextRequirements() override { return 0; }

  // IEditController, UI thread.
  Steinberg::tresult setComponentState(Steinberg::IBStream* state) override;
  Steinberg::tresult setControllerState(Steinberg::IBStream* state) override;
  Steinberg::tresult getControllerState(Steinberg::IBStream* state) override;
  Steinberg::int32 getParameterCount() override;
  Steinberg::tresult getParameterInfo(Steinberg::int32 paramIndex,
                                      Steinberg::Vst::ParameterInfo& info) override;
  Steinberg::tresult getParamStringByValue(Steinberg::Vst::ParamID id,
                                           Steinberg::Vst::ParamValue valueNormalized,
                                           Steinberg::char16* string) override;
  Steinberg::tresult getParamValueByString(Steinberg::Vst::ParamID id, Steinberg::char16* string,
                                           Steinberg::Vst::ParamValue& valueNormalized) override;
  Steinberg::Vst::ParamValue normalizedParamToPlain(Steinberg::Vst::ParamID id,
                                                    Steinberg::Vst::ParamValue valueNormalized) override;
  Steinberg::Vst::ParamValue plainParamToNormalized(Steinberg::Vst::ParamID id,
                                                    Steinberg::Vst::ParamValue plainValue) override;
  Steinberg::Vst::ParamValue getParamNormalized(Steinberg::Vst::ParamID id) override;
  Steinberg::tresult setParamNormalized(Steinberg::Vst::ParamID id,
                                        Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult setComponentHandler(Steinberg::Vst::IComponentHandler* handler) override;
  Steinberg::IPlugView* createView(Steinberg::FIDString name) override;

  // The plug-in's edits reach the host through the component handler. UI thread.
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChange(int paramIdx) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  void InformHostOfPresetChange() override;

private:
  /** Host parameter changes of a block: each queue's last point, applied before the block. Audio thread. */
  void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes) noexcept;
  template <class T>
  void ProcessAudio(Steinberg::Vst::ProcessData& data,
                    T** (*buffers)(Steinberg::Vst::AudioBusBuffers&)) noexcept;

  std::atomic<Steinberg::uint32> mRefCount{1};
  /** The editor's life across the views the host creates: it keeps the size and scale of the last one. */
  std::unique_ptr<igraphics::EditorController> mEditor;
  Steinberg::ComPtr<Steinberg::FUnknown> mHostContext;
  Steinberg::ComPtr<Steinberg::Vst::IComponentHandler> mComponentHandler;
  std::atomic<int> mChannels{2};
  bool mBusActive[2] = {true, true};
  bool mActive = false;
  std::atomic<bool> mProcessing{false};
  std::atomic<bool> mSetupDone{false};
  std::atomic<bool> mBypass{false};
};
} // namespace iplug
