#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vchost
{
/** One plug-in instance as the host program's commands use it, whatever its format: parameters in the
 *  plug-in's own texts, channels, processing, and the state a DAW would save for it. Failures throw
 *  std::runtime_error. UI thread, except Process (audio thread). */
class HostedPlugin
{
public:
  struct Param
  {
    /** The format's parameter ID (VST3) or index (VST2). */
    std::uint32_t id = 0;
    std::string title;
    std::string units;
    std::int32_t stepCount = 0;
    double defaultNormalized = 0.0;
    /** The format's own flag bits. */
    std::int32_t flags = 0;
  };

  virtual ~HostedPlugin() = default;

  virtual const std::vector<Param>& Params() const noexcept = 0;
  /** The parameter with that title (letter case ignored); null when none. */
  const Param* FindParam(const std::string& title) const;

  /** The plug-in's text for a normalised value of a parameter. */
  virtual std::string ValueText(std::uint32_t id, double normalized) const = 0;
  /** The normalised value the plug-in reads from a text; none when it reads nothing. */
  virtual std::optional<double> ParseValue(std::uint32_t id, const std::string& text) const = 0;
  virtual double Normalized(std::uint32_t id) const = 0;
  /** Sets a value as a host does before the next block. */
  virtual void SetParam(std::uint32_t id, double normalized) = 0;

  /** Asks for n inputs and n outputs; false when the plug-in refuses. */
  virtual bool SetChannels(int channels) = 0;
  virtual int Channels() const noexcept = 0;

  virtual void Start(double sampleRate, int maxBlock, bool doublePrecision) = 0;
  virtual void Stop() = 0;

  /** One block; in and out hold Channels() pointers each. 0 when the plug-in processed it, else its error
   *  code. Audio thread. */
  virtual std::int32_t Process(float** in, float** out, int frames) = 0;
  virtual std::int32_t Process(double** in, double** out, int frames) = 0;

  /** The state a DAW saves for the instance, in the format's own form. */
  virtual std::vector<char> SaveState() = 0;
  /** Restores it as a DAW does; 0 when the plug-in took it, else a non-zero code. */
  virtual std::int32_t LoadState(const std::vector<char>& bytes) = 0;
};
} // namespace vchost
