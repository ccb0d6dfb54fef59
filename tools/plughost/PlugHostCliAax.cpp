// The aax command of the host program: what an AAX host sees of a module, then one instance driven through
// the procedures the module registered.
#include "AaxModule.h"
#include "AaxPlugin.h"
#include "AudioThread.h"
#include "Options.h"
#include "PlugHostCli.h"
#include "Settings.h"
#include "SignalSource.h"
#include "WavWriter.h"
#include "aax/AAX_IEffectGUI.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

namespace vchost
{
namespace
{
// Shows the value as hex, then as three numbers taken from the top 16 bits, the next 8 bits and
// the low 8 bits; for example, 0x00010203 gives "1.2.3".
std::string Version(uint32_t v)
{
  return aaxtext::Hex(v) + " (" + std::to_string(v >> 16) + "." + std::to_string((v >> 8) & 0xFF) + "." +
         std::to_string(v & 0xFF) + ")";
}

// Names only the create-effect-parameters and create-GUI procedures; every other ID prints as
// "unknown".
std::string ProcedureName(AAX_EProcPtrID id)
{
  switch (id)
  {
  case kAAX_ProcPtrID_Create_EffectParameters:
    return "create effect parameters";
  case kAAX_ProcPtrID_Create_EffectGUI:
    return "create GUI";
  }
  return "unknown";
}

// Prints one component (a configuration) as the registration recorded it: its audio, aux and
// side-chain counts, each aux output's stem format, its MIDI nodes, its meters, then the
// properties of each process procedure it holds. The caller supplies n, counting from 1.
void PrintConfiguration(std::ostream& out, int n, const AaxRecordingComponent& c)
{
  out << "  configuration " << n << ": " << c.AudioIns() << " audio input(s), " << c.AudioOuts()
      << " audio output(s), " << c.AuxOutputs().size() << " aux output(s), " << c.SideChainIns()
      << " side-chain input(s)\n";
  for (const auto& aux : c.AuxOutputs())
    out << "    aux output \"" << aux.name << "\": " << aaxtext::StemFormat(aux.stemFormat) << "\n";
  if (c.MidiNodes().empty())
    out << "    nodes: none\n";
  for (const auto& node : c.MidiNodes())
    out << "    node: " << aaxtext::MidiNodeType(node.type) << " \"" << node.name << "\", mask "
        << aaxtext::Hex(node.channelMask) << "\n";
  // With no meters this writes "none"; otherwise it writes nothing here and the loop below writes
  // the list.
  out << "    meters: " << (c.Meters().empty() ? "none" : "");
  for (size_t i = 0; i < c.Meters().size(); ++i)
    out << (i ? ", " : "") << aaxtext::TypeID(c.Meters()[i]);
  out << "\n";
  for (const auto& proc : c.ProcessProcs())
  {
    out << "    process procedure:\n";
    for (const auto& [property, value] : proc.properties->Properties())
      out << "      " << aaxtext::PropertyName(property) << ": " << aaxtext::PropertyValue(property, value)
          << "\n";
  }
}

// Prints what the module's registration recorded: first the collection-wide package names,
// manufacturer, version and the host checks that failed, then each effect with its names,
// categories, procedures and numbered configurations. Optional values that the module never set
// print "not set".
void PrintDescription(std::ostream& out, const AaxModule& module)
{
  const auto& collection = module.Collection();
  out << "AAX module " << module.Binary().string() << "\n";
  out << "registration result: " << aaxtext::Result(module.RegistrationResult()) << "\n";
  out << "package names:";
  for (const auto& name : collection.PackageNames())
    out << " \"" << name << "\"";
  // An empty list ends the line with " none" so the line is never left blank.
  out << (collection.PackageNames().empty() ? " none\n" : "\n");
  out << "manufacturer: "
      << (collection.ManufacturerName() ? "\"" + *collection.ManufacturerName() + "\"" : "not set") << "\n";
  out << "package version: "
      << (collection.PackageVersion() ? Version(*collection.PackageVersion()) : "not set") << "\n";
  out << "failed checks:";
  for (const auto& check : module.HostServices().Checks())
    out << " \"" << check << "\"";
  out << (module.HostServices().Checks().empty() ? " none\n" : "\n");
  out << "effects: " << collection.Effects().size() << "\n";
  for (const auto& effect : collection.Effects())
  {
    const AaxRecordingDescriptor& d = *effect.descriptor;
    out << "effect \"" << effect.id << "\"\n  names:";
    for (const auto& name : d.Names())
      out << " \"" << name << "\"";
    out << "\n  categories:";
    for (uint32_t category : d.Categories())
      out << " " << category << (category == AAX_ePlugInCategory_Reverb ? " (reverb)" : "");
    out << "\n  procedures:";
    for (size_t i = 0; i < d.Procedures().size(); ++i)
      out << (i ? ", " : " ") << d.Procedures()[i].id << " (" << ProcedureName(d.Procedures()[i].id) << ")";
    out << "\n";
    // Configuration numbers restart at 1 for each effect.
    int n = 0;
    for (const AaxRecordingComponent* c : d.Components())
      PrintConfiguration(out, ++n, *c);
  }
}
} // namespace

// The steps run in a fixed order: register, describe, build and initialise an instance, set every
// parameter, then the editor, a render and a chunk round trip. Any failure throws, so nothing
// after it runs.
int PlugHostCli::Aax(const std::vector<std::string>& args)
{
  // -o, -r, -c and -b are read as options with values, and --calls as a flag; positional[0] is the
  // module path.
  Options o(args, 1, {"-o", "-r", "-c", "-b"}, {"--calls"});
  if (o.positional.empty())
    throw UsageError("aax needs a module");
  // Every positional argument after the module is a name=value setting for ApplySettings.
  const std::vector<std::string> settings(o.positional.begin() + 1, o.positional.end());
  const int rate = o.Rate();
  const int channels = o.Channels();
  const int block = o.Block();

  AaxModule module(o.positional[0]);
  module.Register();
  PrintDescription(mOut, module);
  if (o.Flag("--calls"))
  {
    mOut << "calls the module made:\n";
    for (const auto& line : module.Collection().Recording().Calls())
      mOut << "  " << line << "\n";
  }
  // This check comes after the description and call list, so a failed registration still shows
  // what the module did before the error is thrown.
  if (module.RegistrationResult() != AAX_SUCCESS)
    throw std::runtime_error("the module's registration failed (result " +
                             aaxtext::Result(module.RegistrationResult()) + ")");
  const auto& effect = module.FindEffect();

  // An instance, as a host makes one: create-effect-parameters procedure, then initialise it.
  AaxPlugin plugin(effect);
  const AAX_Result init = plugin.Initialize(rate, channels);
  if (init != AAX_SUCCESS)
    throw std::runtime_error("the instance refused to start (result " + aaxtext::Result(init) + ")");
  // As an AAX host does when it makes an instance, every value is handed to it: the given ones, the
  // defaults for the rest. What the constructor set is never what is heard.
  for (const auto& p : plugin.Params())
    plugin.SetParam(p.id, p.defaultNormalized);
  // Settings come after the defaults, so a given value replaces its default; a bad setting throws
  // here, before any audio runs.
  ApplySettings(plugin, settings);
  mOut << "instance (create-effect-parameters procedure): " << channels << " channel(s), " << rate << " Hz, "
       << plugin.Params().size() << " parameters, each value handed to it:\n";
  for (const auto& p : plugin.Params())
  {
    const double value = plugin.Normalized(p.id);
    // "default" means exact equality with the default normalized value, so a setting that equals
    // the default is also shown as "default".
    mOut << "  [" << p.id << "] " << p.title << " = " << plugin.ValueText(p.id, value) << "  ("
         << (value == p.defaultNormalized ? "default" : "given") << "; range " << plugin.ValueText(p.id, 0.0)
         << " .. " << plugin.ValueText(p.id, 1.0) << ", steps " << p.steps << ")\n";
  }

  // The editor object: no AAX host runs on Linux, so it opens no view.
  if (auto makeGUI = reinterpret_cast<AAX_CCreateEffectGUIProc>(
          effect.descriptor->FindProcedure(kAAX_ProcPtrID_Create_EffectGUI)))
  {
    // This step runs only when the effect registered a create-GUI procedure. Any failed step in
    // the chain (no object, Initialize failing, or GetViewSize failing) prints "not available".
    std::unique_ptr<AAX_IEffectGUI> gui(makeGUI());
    float w = 0.f, h = 0.f;
    if (gui && gui->Initialize(plugin.Effect()) == AAX_SUCCESS && gui->GetViewSize(&w, &h) == AAX_SUCCESS)
      mOut << "editor (create-GUI procedure): " << w << " x " << h
           << ", no view opened (no AAX host on Linux)\n";
    else
      mOut << "editor (create-GUI procedure): not available\n";
  }

  // The built-in signal, block by block through the configuration's process procedure, 32-bit as AAX is,
  // on an audio thread of its own. The file is opened first: a target that cannot be written fails before
  // anything is rendered.
  std::optional<WavWriter> output;
  // Opening the writer here, before the audio thread starts, makes an unwritable path fail before
  // any rendering.
  if (const std::string* path = o.Value("-o"))
    output.emplace(*path, rate, channels);
  SignalSource input(rate, channels);
  const size_t total = input.Frames();
  double peak = 0.0;
  RunOnAudioThread(
      [&]
      {
        // Read resizes this vector for each block. in32 and out32 keep the fixed size of block, so
        // later blocks reuse the same storage.
        std::vector<std::vector<double>> in;
        std::vector<std::vector<float>> in32(static_cast<size_t>(channels), std::vector<float>(block));
        std::vector<std::vector<float>> out32 = in32;
        float* inPtr[2] = {};
        float* outPtr[2] = {};
        for (size_t pos = 0; pos < total; pos += static_cast<size_t>(block))
        {
          // The last block is shorter; for example, 1000 frames with a block of 256 give blocks of
          // 256, 256, 256 and 232.
          const size_t n = std::min<size_t>(static_cast<size_t>(block), total - pos);
          input.Read(in, n);
          for (size_t c = 0; c < in32.size(); ++c)
          {
            // Only the first n samples are converted; Process and Write are told n, so they read
            // no further.
            for (size_t i = 0; i < n; ++i)
              in32[c][i] = static_cast<float>(in[c][i]);
            inPtr[c] = in32[c].data();
            outPtr[c] = out32[c].data();
          }
          plugin.Process(inPtr, outPtr, static_cast<int>(n));
          for (size_t c = 0; c < out32.size(); ++c)
            for (size_t i = 0; i < n; ++i)
              peak = std::max(peak, std::fabs(static_cast<double>(out32[c][i])));
          if (output)
            output->Write(outPtr, n);
        }
      });
  // Commit runs after RunOnAudioThread returns, once every block has been written.
  if (output)
    output->Commit();
  mOut << "rendered " << total << " frames of the built-in signal, 32-bit, block " << block << ", peak "
       << peak;
  if (output)
    mOut << " -> " << *o.Value("-o");
  mOut << "\n";

  // The host chunk: saved from this instance, restored into a new one.
  const auto bytes = plugin.SaveChunk();
  mOut << "chunk " << aaxtext::TypeID(plugin.ChunkID()) << ": " << bytes.size() << " bytes";
  // When the chunk holds more than 4 bytes, the bytes after the first 4 are printed as text.
  if (bytes.size() > 4)
    mOut << ", " << std::string(reinterpret_cast<const char*>(bytes.data()) + 4, bytes.size() - 4);
  mOut << "\n";
  // A second instance is built from the same effect and initialised the same way, then receives
  // the saved chunk.
  AaxPlugin restored(effect);
  if (restored.Initialize(rate, channels) != AAX_SUCCESS)
    throw std::runtime_error("a second instance refused to start");
  const AAX_Result r = restored.LoadChunk(bytes);
  if (r != AAX_SUCCESS)
    throw std::runtime_error("a new instance refused the chunk (result " + aaxtext::Result(r) + ")");
  int same = 0;
  for (const auto& p : plugin.Params())
  {
    // Values must be exactly equal; any difference is listed with both texts.
    if (restored.Normalized(p.id) == plugin.Normalized(p.id))
      ++same;
    else
      mOut << "  " << p.title << " came back as " << restored.ValueText(p.id, restored.Normalized(p.id))
           << " instead of " << plugin.ValueText(p.id, plugin.Normalized(p.id)) << "\n";
  }
  mOut << "chunk restored into a new instance: " << same << " of " << plugin.Params().size()
       << " parameters match, " << (restored.Controller() ? restored.Controller()->Posts().size() : 0)
       << " values posted to the host\n";
  // A mismatch throws only after every parameter has been compared and printed.
  if (same != static_cast<int>(plugin.Params().size()))
    throw std::runtime_error("the chunk did not restore every parameter");
  return 0;
}
} // namespace vchost
