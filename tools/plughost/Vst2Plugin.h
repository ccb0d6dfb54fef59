#pragma once

#include "HostedPlugin.h"
#include "Vst2Module.h"
#include "vst2/VstTimeInfo.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vchost
{
/** One instance of a VST2 effect, driven through its record the way a Linux DAW drives it: entry call,
 *  effOpen, rate and block size, mains on, process, mains off, effClose on destruction. The host callback
 *  answers what a real host answers and keeps a log of the plug-in's edits. The state is a program file
 *  (.fxp) of the parameter values, or of the plug-in's chunk when it has one. Failures throw
 *  std::runtime_error. UI thread, except Process (audio thread). */
class Vst2Plugin final : public HostedPlugin
{
public:
  /** What the plug-in told the host. */
  struct Edit
  {
    char kind; // 'b' begin edit, 'a' automate, 'e' end edit, 'u' update display, 's' size window
    int index;
    double value;
  };
  /** The host window's answer to a size-window request (width, height); true when it followed. */
  using SizeWindowFunc = std::function<bool(int width, int height)>;

  static constexpr const char* kHostName = "plughost";
  static constexpr const char* kHostVendor = "Velmora";

  explicit Vst2Plugin(Vst2Module& module);
  ~Vst2Plugin() override;
  Vst2Plugin(const Vst2Plugin&) = delete;
  Vst2Plugin& operator=(const Vst2Plugin&) = delete;

  AEffect& Effect() const noexcept { return *mEffect; }
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.f) const;
  /** A string query (names, labels, texts) through a zeroed buffer larger than any the interface names, read
   *  up to its first zero. */
  std::string Text(VstInt32 opcode, VstInt32 index = 0) const;

  const std::vector<Param>& Params() const noexcept override { return mParams; }
  /** effGetParamDisplay of that value: the value is set for the query and put back. */
  std::string ValueText(std::uint32_t id, double normalized) const override;
  /** effString2Parameter: the plug-in reads the text into the parameter, which is put back afterwards. */
  std::optional<double> ParseValue(std::uint32_t id, const std::string& text) const override;
  double Normalized(std::uint32_t id) const override;
  void SetParam(std::uint32_t id, double normalized) override;

  /** Proposes mono or stereo through the speaker arrangement; a plug-in that does not answer is fed what
   *  its record says. */
  bool SetChannels(int channels) override;
  int Channels() const noexcept override { return mChannels; }

  void Start(double sampleRate, int maxBlock, bool doublePrecision) override;
  void Stop() override;

  /** Blocks longer than the announced size are handed over in pieces; pins the host does not feed get
   *  silence and a scratch output. Audio thread. */
  std::int32_t Process(float** in, float** out, int frames) override;
  std::int32_t Process(double** in, double** out, int frames) override;

  /** A program file of the current program. */
  std::vector<char> SaveState() override;
  /** Loads a program file as a host does: its values through setParameter and its name, or its chunk.
   *  Throws for a file that is no program of this plug-in; non-zero when the plug-in refuses it. */
  std::int32_t LoadState(const std::vector<char>& bytes) override;

  std::vector<Edit> Edits() const;
  /** The editor's window follows the plug-in's size requests through this; none by default. */
  void SetSizeWindowFunc(SizeWindowFunc func) { mSizeWindow = std::move(func); }

private:
  static VstIntPtr HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt);
  VstIntPtr Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  void Log(Edit e);
  template <class T>
  std::int32_t ProcessT(T** in, T** out, int frames, std::vector<T>& scratch);

  Vst2Module& mModule;
  AEffect* mEffect = nullptr;
  std::vector<Param> mParams;
  int mChannels = 2;
  bool mRunning = false;
  bool mDouble = false;
  int mMaxBlock = 0;
  double mSampleRate = 48000.0;
  VstTimeInfo mTimeInfo{};
  // Pin pointers and the scratch of pins beyond the host's channels, made in Start.
  std::vector<float> mScratch32;
  std::vector<double> mScratch64;
  std::vector<void*> mInPins;
  std::vector<void*> mOutPins;
  SizeWindowFunc mSizeWindow;
  mutable std::mutex mEditsMutex;
  std::vector<Edit> mEdits;
};
} // namespace vchost
