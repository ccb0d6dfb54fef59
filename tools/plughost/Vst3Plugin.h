#pragma once

#include "ComponentHandler.h"
#include "HostedPlugin.h"
#include "ParameterChanges.h"
#include "Vst3Module.h"
#include "vst3/ComPtr.h"
#include "vst3/IAudioProcessor.h"
#include "vst3/IComponent.h"
#include "vst3/IEditController.h"

#include <optional>
#include <string>
#include <vector>

namespace vchost
{
/** One instance of an effect class, driven through its component, processor and controller the way a DAW
 *  drives it: create, initialize, buses, setup, activate, process, state, and the reverse on destruction.
 *  Failures throw std::runtime_error. UI thread, except Process (audio thread). */
class Vst3Plugin final : public HostedPlugin
{
public:
  struct Bus
  {
    std::string name;
    Steinberg::int32 channels = 0;
    Steinberg::Vst::SpeakerArrangement arrangement = 0;
  };

  Vst3Plugin(Vst3Module& module, const Vst3Module::ClassInfo& cls);
  ~Vst3Plugin() override;
  Vst3Plugin(const Vst3Plugin&) = delete;
  Vst3Plugin& operator=(const Vst3Plugin&) = delete;

  const std::vector<Param>& Params() const noexcept override { return mParams; }
  std::vector<Bus> Buses(Steinberg::Vst::BusDirection dir) const;

  std::string ValueText(Steinberg::Vst::ParamID id, double normalized) const override;
  std::optional<double> ParseValue(Steinberg::Vst::ParamID id, const std::string& text) const override;
  double Plain(Steinberg::Vst::ParamID id, double normalized) const;
  double Normalized(Steinberg::Vst::ParamID id) const override;

  /** Sets a value as a host does: on the controller, and as a change at offset 0 of the next block. */
  void SetParam(Steinberg::Vst::ParamID id, double normalized) override;

  /** Asks for n-in/n-out on the main buses; false when the plug-in refuses. */
  bool SetChannels(int channels) override;
  int Channels() const noexcept override { return mChannels; }

  void Start(double sampleRate, int maxBlock, bool doublePrecision) override;
  void Stop() override;
  bool Running() const noexcept { return mRunning; }

  /** One block; in and out hold Channels() pointers each. Returns the plug-in's answer. Audio thread. */
  Steinberg::tresult Process(float** in, float** out, int frames) override;
  Steinberg::tresult Process(double** in, double** out, int frames) override;

  /** Changes to send with the next block (cleared after it). */
  ParameterChanges& NextChanges() noexcept { return mChanges; }

  /** The component's state stream. */
  std::vector<char> SaveState() override;
  /** Restores as a DAW does: component setState, then controller setComponentState, from the same bytes. */
  Steinberg::tresult LoadState(const std::vector<char>& bytes) override;

  Steinberg::Vst::IComponent* Component() const noexcept { return mComponent.get(); }
  Steinberg::Vst::IAudioProcessor* Processor() const noexcept { return mProcessor.get(); }
  Steinberg::Vst::IEditController* Controller() const noexcept { return mController.get(); }
  ComponentHandler& Handler() noexcept { return mHandler; }

private:
  template <class T>
  Steinberg::tresult ProcessT(T** in, T** out, int frames);

  Vst3Module& mModule;
  ComponentHandler mHandler;
  ParameterChanges mChanges;
  Steinberg::ComPtr<Steinberg::Vst::IComponent> mComponent;
  Steinberg::ComPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
  Steinberg::ComPtr<Steinberg::Vst::IEditController> mController;
  bool mSeparateController = false;
  bool mInitialized = false;
  std::vector<Param> mParams;
  int mChannels = 2;
  bool mRunning = false;
  bool mDouble = false;
  double mSampleRate = 48000.0;
};
} // namespace vchost
