/*
 * Implements the plughost commands. Run dispatches on the first argument, and each command parses
 * its own Options, loads the plug-in through LoadedPlugin and works through HostedPlugin. Usage
 * errors end with code 2 and the usage text, and other exceptions end with code 1. Success gives
 * 0, except that compare returns 1 when the files differ. Results go to mOut; warnings, progress
 * and errors go to mErr. In render, state save and editor, name=value settings go through
 * ApplySettings before Start.
 */
#include "PlugHostCli.h"

#include "AudioThread.h"
#include "FourCharCode.h"
#include "LoadedPlugin.h"
#include "LoopPlayer.h"
#include "Options.h"
#include "ReplacingFileWriter.h"
#include "Settings.h"
#include "SignalSource.h"
#include "TestSignal.h"
#include "Vst2Module.h"
#include "Vst2Plugin.h"
#include "Vst3Module.h"
#include "Vst3ModuleInfo.h"
#include "Vst3Plugin.h"
#include "WavWriter.h"
#include "XvfbServer.h"
#include "vst2/AEffectOpcodes.h"
#include "vst3/IEditController.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vchost
{
namespace
{
std::vector<char> ReadFile(const std::string& path)
{
  std::error_code ec;
  // Checked first, so a folder gets a message of its own rather than whatever opening or reading
  // it would give.
  if (std::filesystem::is_directory(path, ec))
    throw std::runtime_error("cannot read state file " + path + ": it is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read state file " + path + ": " + std::strerror(errno));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/** The whole file beside the target and then over it; the reason when that fails. */
void WriteFile(const std::string& path, const void* data, size_t size)
{
  std::string error;
  if (!vcfiles::WriteFileReplacing(path, data, size, &error))
    throw std::runtime_error(error);
}

// Turns VST3 ParameterInfo flag bits into a comma list in the table's order, e.g.
// kCanAutomate|kIsList gives "automatable,list". Bits outside the table are dropped, and no known
// bit gives an empty string.
std::string FlagNames(Steinberg::int32 flags)
{
  using PI = Steinberg::Vst::ParameterInfo;
  std::string s;
  const std::pair<Steinberg::int32, const char*> names[] = {{PI::kCanAutomate, "automatable"},
                                                            {PI::kIsReadOnly, "read-only"},
                                                            {PI::kIsList, "list"},
                                                            {PI::kIsHidden, "hidden"},
                                                            {PI::kIsBypass, "bypass"}};
  for (const auto& [bit, name] : names)
    if (flags & bit)
    {
      if (!s.empty())
        s += ',';
      s += name;
    }
  return s;
}

/** A four-character code as its characters, where they print. */
std::string FourChars(std::int32_t v)
{
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    // Takes the bytes from the most significant one down, so the highest byte prints first. Each
    // byte outside 32..126, negative chars included, prints as a dot.
    const char c = static_cast<char>((static_cast<std::uint32_t>(v) >> shift) & 0xFF);
    s += (c >= 32 && c < 127) ? c : '.';
  }
  return s;
}
} // namespace

const char* PlugHostCli::Usage()
{
  return "usage:\n"
         "  plughost info <plug-in>\n"
         "  plughost render <plug-in> -o <out.wav> [-i <in.wav>] [-r <rate>] [-b <block>] [--64]\n"
         "                  [-c <1|2>] [--tail <seconds>] [--state <file>] [name=value ...]\n"
         "  plughost state save <plug-in> <file> [name=value ...]\n"
         "  plughost state load <plug-in> <file>\n"
         "  plughost editor <plug-in> [--xvfb] [--play] [-o <shot.png>] [name=value ...] [action ...]\n"
         "      actions, at editor coordinates: click:X,Y rclick:X,Y altclick:X,Y dblclick:X,Y\n"
         "      drag:X1,Y1,X2,Y2 type:TEXT key:NAME wait:MS shot:FILE.png reopen\n"
         "  plughost aax <module.aaxplugin> [-o <out.wav>] [-r <rate>] [-c <1|2>] [-b <block>] [--calls]\n"
         "               [name=value ...]\n"
         "  plughost moduleinfo <bundle.vst3> [-o <moduleinfo.json>]\n"
         "  plughost compare <a.wav> <b.wav>\n"
         "A plug-in is a VST3 bundle (<name>.vst3, a folder) or a VST2 module (<name>.so).\n"
         "Values are given in the plug-in's own texts, for example Time=80 \"Springs Number=Three\".\n"
         "The state of a VST3 plug-in is its state stream; of a VST2 plug-in, a program file (.fxp).\n";
}

int PlugHostCli::Run(const std::vector<std::string>& args)
{
  try
  {
    // With no arguments the usage goes to mErr with code 2; asking for help prints it to mOut with
    // code 0.
    if (args.empty() || args[0] == "-h" || args[0] == "--help" || args[0] == "help")
    {
      (args.empty() ? mErr : mOut) << Usage();
      return args.empty() ? 2 : 0;
    }
    if (args[0] == "info")
      return Info(args);
    if (args[0] == "render")
      return Render(args);
    if (args[0] == "state")
      return State(args);
    if (args[0] == "editor")
      return Editor(args);
    if (args[0] == "aax")
      return Aax(args);
    if (args[0] == "moduleinfo")
      return ModuleInfo(args);
    if (args[0] == "compare")
      return Compare(args);
    throw UsageError("unknown command \"" + args[0] + "\"");
  }
  catch (const UsageError& e)
  {
    // UsageError is caught before std::exception, from which it derives, so a usage mistake prints
    // the usage and gives 2 rather than 1.
    mErr << "plughost: " << e.what() << "\n" << Usage();
    return 2;
  }
  catch (const std::exception& e)
  {
    mErr << "plughost: error: " << e.what() << "\n";
    return 1;
  }
}

int PlugHostCli::Info(const std::vector<std::string>& args)
{
  // No options are accepted: any argument that starts with '-' and has no '=' is refused as
  // unknown.
  Options o(args, 1, {}, {});
  if (o.positional.size() != 1)
    throw UsageError("info takes one plug-in");
  LoadedPlugin loaded(o.positional[0]);
  HostedPlugin& plugin = loaded.Plugin();
  // Started as a host starts it, so that what depends on the rate (the tail) is told.
  plugin.Start(48000.0, 512, false);
  if (loaded.GetFormat() == LoadedPlugin::Format::kVst3)
    InfoVst3(loaded);
  else
    InfoVst2(loaded);
  mOut << "Parameters: " << plugin.Params().size() << "\n";
  for (const auto& p : plugin.Params())
  {
    mOut << "  [" << p.id << "] " << p.title;
    if (!p.units.empty())
      mOut << " (" << p.units << ")";
    // Range and default are shown in the plug-in's own texts, by asking for its text at 0, at 1
    // and at the default normalised value.
    mOut << "  range " << plugin.ValueText(p.id, 0.0) << " .. " << plugin.ValueText(p.id, 1.0);
    mOut << "  default " << plugin.ValueText(p.id, p.defaultNormalized) << "  now "
         << plugin.ValueText(p.id, plugin.Normalized(p.id));
    mOut << "  steps " << p.stepCount;
    // VST3 flags come from the parameter info. A VST2 parameter has no such bits here, so the
    // plug-in is asked whether it can be automated, with 1 meaning yes.
    if (loaded.GetFormat() == LoadedPlugin::Format::kVst3)
      mOut << "  [" << FlagNames(p.flags) << "]";
    else if (loaded.Vst2Instance()->Dispatch(effCanBeAutomated, static_cast<VstInt32>(p.id)) == 1)
      mOut << "  [automatable]";
    mOut << "\n";
    // Stepped parameters with up to 16 steps list every value: n steps give n+1 texts at i/n, e.g.
    // 2 steps give texts at 0, 0.5 and 1.
    if (p.stepCount > 0 && p.stepCount <= 16)
    {
      mOut << "      values:";
      for (int i = 0; i <= p.stepCount; ++i)
        mOut << " \"" << plugin.ValueText(p.id, static_cast<double>(i) / p.stepCount) << "\"";
      mOut << "\n";
    }
  }
  return 0;
}

void PlugHostCli::InfoVst3(LoadedPlugin& loaded)
{
  const Vst3Module& module = *loaded.Vst3();
  const auto& f = module.Factory();
  mOut << "Format: VST3\nFactory\n  vendor: " << f.vendor << "\n  url: " << f.url << "\n  e-mail: " << f.email
       << "\n  flags: " << f.flags << "\n";
  mOut << "Classes: " << module.Classes().size() << "\n";
  for (const auto& c : module.Classes())
    mOut << "  " << c.cid << "  " << c.category << "  \"" << c.name
         << "\"\n    sub-categories: " << c.subCategories << "\n    vendor: " << c.vendor
         << "  version: " << c.version << "  sdk: " << c.sdkVersion << "  flags: " << c.classFlags << "\n";
  const Vst3Plugin& plugin = *loaded.Vst3Instance();
  for (auto dir : {Steinberg::Vst::kInput, Steinberg::Vst::kOutput})
    for (const auto& b : plugin.Buses(dir))
      mOut << (dir == Steinberg::Vst::kInput ? "Input bus" : "Output bus") << " \"" << b.name
           << "\": " << b.channels << " channel(s)\n";
  mOut << "Tail at 48000 Hz: " << plugin.Processor()->getTailSamples() << " samples\n";
}

void PlugHostCli::InfoVst2(LoadedPlugin& loaded)
{
  const Vst2Plugin& p = *loaded.Vst2Instance();
  const AEffect& e = p.Effect();
  mOut << "Format: VST2 (entry " << loaded.Vst2()->EntryName() << ")\n";
  mOut << "Effect \"" << p.Text(effGetEffectName) << "\"  product \"" << p.Text(effGetProductString)
       << "\"  vendor \"" << p.Text(effGetVendorString) << "\"\n";
  // The unique ID is printed through HexWord and also as its four characters.
  mOut << "  unique ID: " << HexWord(static_cast<std::uint32_t>(e.uniqueID)) << " '" << FourChars(e.uniqueID)
       << "'  version: " << e.version << "  vendor version: " << p.Dispatch(effGetVendorVersion)
       << "  VST version: " << p.Dispatch(effGetVstVersion) << "\n";
  mOut << "  flags: " << HexWord(static_cast<std::uint32_t>(e.flags))
       << "  category: " << p.Dispatch(effGetPlugCategory) << "  inputs: " << e.numInputs
       << "  outputs: " << e.numOutputs << "  initial delay: " << e.initialDelay << "\n";
  mOut << "Programs: " << e.numPrograms << "\n";
  for (VstInt32 i = 0; i < e.numPrograms; ++i)
  {
    // The buffer is zeroed and read with strnlen, so a name the plug-in leaves unterminated is cut
    // at 256 bytes.
    char name[256] = {};
    p.Dispatch(effGetProgramNameIndexed, i, -1, name);
    mOut << "  [" << i << "] \"" << std::string(name, strnlen(name, sizeof name)) << "\"\n";
  }
  mOut << "Tail at 48000 Hz: " << p.Dispatch(effGetTailSize) << " samples\n";
}

int PlugHostCli::Render(const std::vector<std::string>& args)
{
  Options o(args, 1, {"-o", "-i", "-r", "-b", "-c", "--tail", "--state"}, {"--64"});
  if (o.positional.empty())
    throw UsageError("render needs a plug-in");
  if (!o.Value("-o"))
    throw UsageError("render needs an output file (-o)");
  const std::string path = o.positional[0];
  const std::string& outPath = *o.Value("-o");
  const std::vector<std::string> settings(o.positional.begin() + 1, o.positional.end());
  const int block = o.Block();
  const bool dbl = o.Flag("--64");

  std::optional<SignalSource> input;
  double tail = 0.0;
  // An input file fixes rate and channels itself, so -r and -c may only repeat them. The tail
  // defaults to 2 seconds after a file and to 0 with the built-in signal.
  if (const std::string* in = o.Value("-i"))
  {
    input.emplace(*in);
    tail = 2.0;
    if (o.Value("-r") && Number<int>("-r", *o.Value("-r")) != input->SampleRate())
      throw UsageError("-r cannot change the rate of an input file (" + std::to_string(input->SampleRate()) +
                       " Hz)");
    if (o.Value("-c") && Number<int>("-c", *o.Value("-c")) != input->Channels())
      throw UsageError("-c cannot change the channels of an input file (" +
                       std::to_string(input->Channels()) + ")");
  }
  else
  {
    // Without -i the built-in signal is made at -r and -c, which Rate and Channels check against
    // their ranges.
    input.emplace(o.Rate(), o.Channels());
  }
  if (o.Value("--tail"))
  {
    tail = Number<double>("--tail", *o.Value("--tail"));
    // Written as a negated range test so that a NaN tail, which from_chars parses, is refused too.
    if (!(tail >= 0.0 && tail <= 3600.0))
      throw UsageError("tail must be 0 to 3600 seconds");
  }
  // Processing below uses two-element pointer arrays, so more than two channels must be refused
  // before anything runs.
  if (input->Channels() > 2)
    throw std::runtime_error("only mono and stereo input is supported, the file has " +
                             std::to_string(input->Channels()) + " channels");
  // A truncated file is rendered as far as it goes, with a warning giving the header's frame count
  // and the real one.
  if (input->ShortBy() > 0)
    mErr << "plughost: warning: " << *o.Value("-i") << " is cut short: its header gives "
         << input->Frames() + input->ShortBy() << " frames, it holds " << input->Frames()
         << "; rendering those\n";
  const int channels = input->Channels();
  const int rate = input->SampleRate();

  LoadedPlugin loaded(path);
  HostedPlugin& plugin = loaded.Plugin();
  // The order is channels, state, settings, then output and Start, so settings given on the
  // command line override values from the state file.
  if (!plugin.SetChannels(channels))
    throw std::runtime_error("the plug-in does not accept " + std::to_string(channels) + " channel(s)");
  if (const std::string* state = o.Value("--state"))
    if (plugin.LoadState(ReadFile(*state)) != 0)
      throw std::runtime_error("the plug-in refused the state in " + *state);
  ApplySettings(plugin, settings);
  // Before any audio is rendered: a target that cannot be written fails now, not after an hour.
  WavWriter output(outPath, rate, channels);
  plugin.Start(rate, block, dbl);

  // Total frames are the input plus the tail, e.g. 10 s at 48000 Hz with a 2 s tail gives 480000 +
  // 96000 = 576000.
  const size_t total = input->Frames() + static_cast<size_t>(tail * rate);
  // Progress is shown only when mProgress is on and the render is longer than 30 seconds of audio.
  const bool showProgress = mProgress && total > static_cast<size_t>(rate) * 30;
  // Process is meant for the audio thread, so the whole loop is handed to RunOnAudioThread.
  auto play = [&]
  {
    int lastPercent = -1;
    std::vector<std::vector<double>> in(static_cast<size_t>(channels));
    std::vector<std::vector<double>> out64(static_cast<size_t>(channels), std::vector<double>(block));
    std::vector<std::vector<float>> in32(static_cast<size_t>(channels), std::vector<float>(block));
    std::vector<std::vector<float>> out32 = in32;
    for (size_t pos = 0; pos < total; pos += static_cast<size_t>(block))
    {
      // The last block holds what remains, e.g. 100000 frames in blocks of 512 end with a block of
      // 160.
      const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(block), total - pos));
      input->Read(in, static_cast<size_t>(n));
      std::int32_t r = 0;
      if (dbl)
      {
        // Arrays of two fit the at most two channels allowed above; unused slots stay null.
        double* inPtr[2] = {};
        double* outPtr[2] = {};
        for (size_t c = 0; c < in.size(); ++c)
        {
          inPtr[c] = in[c].data();
          outPtr[c] = out64[c].data();
        }
        r = plugin.Process(inPtr, outPtr, n);
        // A block is written only when Process returns 0; a failure throws just after, so nothing
        // of that block reaches the output.
        if (r == 0)
          output.Write(outPtr, static_cast<size_t>(n));
      }
      else
      {
        float* inPtr[2] = {};
        float* outPtr[2] = {};
        for (size_t c = 0; c < in.size(); ++c)
        {
          for (int i = 0; i < n; ++i)
            in32[c][static_cast<size_t>(i)] = static_cast<float>(in[c][static_cast<size_t>(i)]);
          inPtr[c] = in32[c].data();
          outPtr[c] = out32[c].data();
        }
        r = plugin.Process(inPtr, outPtr, n);
        if (r == 0)
          output.Write(outPtr, static_cast<size_t>(n));
      }
      if (r != 0)
        throw std::runtime_error("the plug-in failed to process a block (result " + std::to_string(r) + ")");
      // The share of total done after this block; the \r line is rewritten only when the whole
      // percent changes.
      const int percent = static_cast<int>(100.0 * static_cast<double>(pos + static_cast<size_t>(n)) / total);
      if (showProgress && percent != lastPercent)
      {
        mErr << "\rrendering " << std::setw(3) << percent << "%" << std::flush;
        lastPercent = percent;
      }
    }
  };
  try
  {
    RunOnAudioThread(play);
  }
  catch (...)
  {
    // The error gets a line of its own.
    if (showProgress)
      mErr << "\n";
    throw;
  }
  if (showProgress)
    mErr << "\n";
  plugin.Stop();
  // Commit is reached only after the whole render and Stop succeed; an exception before it skips
  // Commit.
  output.Commit();
  mOut << "rendered " << total << " frames, " << channels << " channel(s), " << rate << " Hz, "
       << (dbl ? "64" : "32") << "-bit, block " << block << " -> " << outPath << "\n";
  return 0;
}

int PlugHostCli::State(const std::vector<std::string>& args)
{
  Options o(args, 1, {}, {});
  if (o.positional.size() < 3 || (o.positional[0] != "save" && o.positional[0] != "load"))
    throw UsageError("state takes save or load, a plug-in and a file");
  const bool save = o.positional[0] == "save";
  if (!save && o.positional.size() != 3)
    throw UsageError("state load takes a plug-in and a file");
  LoadedPlugin loaded(o.positional[1]);
  HostedPlugin& plugin = loaded.Plugin();
  const std::string& file = o.positional[2];
  if (save)
  {
    // Settings given after the file are applied before saving, so the saved state carries them.
    ApplySettings(plugin, {o.positional.begin() + 3, o.positional.end()});
    // Hand the settings to the processor as a DAW does before it saves.
    plugin.Start(48000.0, 512, false);
    // Zero frames and null buffers: one empty block whose only job is to carry the settings. Its
    // result is not checked.
    plugin.Process(static_cast<float**>(nullptr), static_cast<float**>(nullptr), 0);
    plugin.Stop();
    const auto bytes = plugin.SaveState();
    WriteFile(file, bytes.data(), bytes.size());
    mOut << "saved " << bytes.size() << " bytes of state to " << file << "\n";
    return 0;
  }
  // Load applies no settings and then prints every parameter as the plug-in reads it back after
  // taking the state.
  if (plugin.LoadState(ReadFile(file)) != 0)
    throw std::runtime_error("the plug-in refused the state in " + file);
  mOut << "loaded state from " << file << "\n";
  for (const auto& p : plugin.Params())
    mOut << "  " << p.title << " = " << plugin.ValueText(p.id, plugin.Normalized(p.id)) << "\n";
  return 0;
}
} // namespace vchost

namespace vchost
{
namespace
{
/** The numbers after "name:" in an action, separated by commas. */
std::vector<int> ActionNumbers(const std::string& action, size_t count)
{
  std::vector<int> numbers;
  // The part before the colon, e.g. "drag" from "drag:10,20,30,40", names the option in number
  // errors.
  const std::string name = action.substr(0, action.find(':'));
  std::string rest = action.substr(action.find(':') + 1);
  // Splits on commas until the text runs out. An empty piece, as in "click:5,,6", fails Number,
  // and the count is checked afterwards, so "click:1,2,3" also ends in a UsageError.
  while (!rest.empty())
  {
    const size_t comma = rest.find(',');
    numbers.push_back(Number<int>(name, rest.substr(0, comma)));
    rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
  }
  if (numbers.size() != count)
    throw UsageError(name + " needs " + std::to_string(count) + " numbers, got \"" + action + "\"");
  return numbers;
}

bool IsAction(const std::string& arg)
{
  // An argument counts as an action only by its prefix, e.g. "type:Hello" or "wait:500"; anything
  // else, "Time=80" included, is a setting.
  static const char* const kActions[] = {
      "click:", "rclick:", "altclick:", "dblclick:", "drag:", "type:", "key:", "wait:", "shot:"};
  if (arg == "reopen")
    return true;
  for (const char* a : kActions)
    if (arg.rfind(a, 0) == 0)
      return true;
  return false;
}
} // namespace

int PlugHostCli::Editor(const std::vector<std::string>& args)
{
  Options o(args, 1, {"-o"}, {"--xvfb", "--play"});
  if (o.positional.empty())
    throw UsageError("editor needs a plug-in");
  std::vector<std::string> settings, actions;
  // Splits the positionals after the plug-in by IsAction, keeping each group's order, so settings
  // and actions may be mixed.
  for (size_t i = 1; i < o.positional.size(); ++i)
    (IsAction(o.positional[i]) ? actions : settings).push_back(o.positional[i]);

  // Malformed actions are refused before anything opens.
  const std::pair<const char*, size_t> numeric[] = {{"click:", 2},    {"rclick:", 2}, {"altclick:", 2},
                                                    {"dblclick:", 2}, {"drag:", 4},   {"wait:", 1}};
  // Only the numeric actions are checked; ActionNumbers throws for a bad one, and its result is
  // dropped here.
  for (const std::string& a : actions)
    for (const auto& [prefix, count] : numeric)
      if (a.rfind(prefix, 0) == 0)
        ActionNumbers(a, count);

  std::unique_ptr<XvfbServer> server;
  // Xvfb starts before the plug-in loads, and DISPLAY is set to its name so the editor's X
  // connection goes there. Declared before the plug-in and the editor, the server outlives both.
  if (o.Flag("--xvfb"))
  {
    server = std::make_unique<XvfbServer>();
    if (!server->Ready())
      throw std::runtime_error("Xvfb could not be started");
    setenv("DISPLAY", server->Name().c_str(), 1);
  }

  LoadedPlugin loaded(o.positional[0]);
  HostedPlugin& plugin = loaded.Plugin();
  ApplySettings(plugin, settings);
  // The plug-in is started before the editor opens. With --play, LoopPlayer feeds it the test
  // signal on its own thread while the actions run.
  plugin.Start(48000.0, 512, false);
  std::unique_ptr<LoopPlayer> player;
  if (o.Flag("--play"))
    player = std::make_unique<LoopPlayer>(plugin);

  const std::unique_ptr<HostedEditor> shown = loaded.MakeEditor();
  HostedEditor& editor = *shown;
  editor.Open();
  mOut << "editor open: " << editor.Width() << " x " << editor.Height() << "\n";
  auto shoot = [&](const std::string& path)
  {
    std::string error;
    if (!editor.Screenshot(path, &error))
      throw std::runtime_error("screenshot failed: " + error);
    mOut << "screenshot " << path << " (" << editor.Width() << " x " << editor.Height() << ")\n";
  };
  for (const std::string& a : actions)
  {
    // arg is the text after the first colon. For "reopen", which has no colon, find gives npos and
    // npos+1 wraps to 0, so arg is the whole word and goes unused.
    const std::string arg = a.substr(a.find(':') + 1);
    if (a == "reopen")
    {
      editor.Close();
      editor.Open();
      mOut << "editor reopened: " << editor.Width() << " x " << editor.Height() << "\n";
    }
    else if (a.rfind("click:", 0) == 0 || a.rfind("rclick:", 0) == 0 || a.rfind("altclick:", 0) == 0)
    {
      const auto p = ActionNumbers(a, 2);
      // The first letter picks the kind: 'r' gives button 3, 'a' gives a left click with Alt held,
      // and anything else a plain left click.
      editor.Click(p[0], p[1], a[0] == 'r' ? 3 : 1, a[0] == 'a' ? HostedEditor::kAlt : HostedEditor::kNone);
    }
    else if (a.rfind("dblclick:", 0) == 0)
    {
      const auto p = ActionNumbers(a, 2);
      editor.DoubleClick(p[0], p[1]);
    }
    else if (a.rfind("drag:", 0) == 0)
    {
      const auto p = ActionNumbers(a, 4);
      editor.Drag(p[0], p[1], p[2], p[3]);
    }
    else if (a.rfind("type:", 0) == 0)
      editor.Type(arg);
    else if (a.rfind("key:", 0) == 0)
      editor.Key(arg);
    else if (a.rfind("wait:", 0) == 0)
      editor.Run(ActionNumbers(a, 1)[0]);
    else if (a.rfind("shot:", 0) == 0)
      shoot(arg);
  }
  // Runs the host loop 200 ms more after the last action, before the -o screenshot and the
  // parameter listing.
  editor.Run(200);
  if (const std::string* path = o.Value("-o"))
    shoot(*path);
  // Stop joins the player's thread, so no block is being processed while the parameters are read
  // and the editor closes.
  if (player)
    player->Stop();
  for (const auto& p : plugin.Params())
    mOut << p.title << " = " << plugin.ValueText(p.id, plugin.Normalized(p.id)) << "\n";
  // The editor closes, then the plug-in stops. Afterwards the locals are destroyed in reverse
  // order: editor, player, LoadedPlugin, then the Xvfb server.
  editor.Close();
  plugin.Stop();
  return 0;
}

int PlugHostCli::ModuleInfo(const std::vector<std::string>& args)
{
  Options o(args, 1, {"-o"}, {});
  if (o.positional.size() != 1)
    throw UsageError("moduleinfo takes one bundle");
  std::filesystem::path bundle = o.positional[0];
  // A trailing slash leaves no filename, so the parent is used: "Foo.vst3/" becomes "Foo.vst3",
  // whose stem names the module.
  if (!bundle.has_filename())
    bundle = bundle.parent_path();
  // FormatOf also takes any folder as VST3, so a folder not named .vst3 passes this check.
  if (LoadedPlugin::FormatOf(bundle) != LoadedPlugin::Format::kVst3)
    throw UsageError("moduleinfo describes a VST3 bundle (<name>.vst3)");
  const Vst3Module module(bundle);
  const std::string json = Vst3ModuleInfo::Json(module, bundle.stem().string());
  if (const std::string* path = o.Value("-o"))
  {
    WriteFile(*path, json.data(), json.size());
    mOut << "wrote " << *path << "\n";
  }
  else
    mOut << json;
  return 0;
}

int PlugHostCli::Compare(const std::vector<std::string>& args)
{
  Options o(args, 1, {}, {});
  if (o.positional.size() != 2)
    throw UsageError("compare takes two audio files");
  const WavFile a = WavFile::Read(o.positional[0]);
  const WavFile b = WavFile::Read(o.positional[1]);
  // For each file, prints frames, channels, rate, peak absolute sample and RMS over all channels;
  // an empty file gives an RMS of 0 instead of dividing by zero.
  for (const auto* f : {&a, &b})
  {
    double peak = 0.0, energy = 0.0;
    for (const auto& ch : f->channels)
      for (double v : ch)
      {
        peak = std::max(peak, std::fabs(v));
        energy += v * v;
      }
    const double count = static_cast<double>(f->Frames() * f->channels.size());
    mOut << (f == &a ? o.positional[0] : o.positional[1]) << ": " << f->Frames() << " frames, "
         << f->channels.size() << " channel(s), " << f->sampleRate << " Hz, peak " << peak << ", rms "
         << (count > 0 ? std::sqrt(energy / count) : 0.0) << "\n";
  }
  if (a.sampleRate != b.sampleRate || a.channels.size() != b.channels.size() || a.Frames() != b.Frames())
  {
    mOut << "the files differ in rate, channels or length\n";
    return 1;
  }
  double largest = 0.0;
  // first starts at Frames(), one past the last frame, which means no difference; each differing
  // sample lowers it to the earliest such frame across all channels.
  size_t first = a.Frames();
  for (size_t c = 0; c < a.channels.size(); ++c)
    for (size_t i = 0; i < a.Frames(); ++i)
    {
      const double d = std::fabs(a.channels[c][i] - b.channels[c][i]);
      // The second test catches NaN samples: with a NaN in either file, d is NaN and d > 0 is
      // false, but the samples still compare unequal.
      if (d > 0.0 || a.channels[c][i] != b.channels[c][i])
      {
        first = std::min(first, i);
        largest = std::max(largest, d);
      }
    }
  if (first == a.Frames())
  {
    mOut << "identical, sample for sample\n";
    return 0;
  }
  mOut << "the files differ from frame " << first << " on; largest difference " << largest << "\n";
  return 1;
}
} // namespace vchost
