/*
 * Implements the VST2 side of the plug-in. The constructor fills the AEffect record, whose entry
 * points all come back here through Instance, which checks the magic number and recovers the
 * object. Dispatcher handles effClose itself and passes every other opcode to Dispatch, which
 * sends parameter opcodes to DispatchParameter and the rest to small handlers. Announced rate and
 * block size wait in mHostRate and mHostBlockSize until Reset, and the audio thread stays silent
 * until the first reset. The accepted channel count crosses to the audio thread through mChannels
 * and applies from the next block.
 */
#include "IPlugVST2.h"

#include "CopyText.h"
#include "vst2/AEffectOpcodes.h"
#include "vst2/AudioMasterOpcodes.h"
#include "vst2/CanDo.h"
#include "vst2/VstParameterProperties.h"
#include "vst2/VstPatchChunkInfo.h"
#include "vst2/VstPinProperties.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace iplug
{
namespace
{
IPlugVST2* Instance(AEffect* effect) noexcept
{
  // A null record, or one without the magic number, yields null, so each entry point ignores calls
  // on records that are not ours.
  return effect && effect->magic == kEffectMagic ? static_cast<IPlugVST2*>(effect->object) : nullptr;
}

void FillArrangement(VstSpeakerArrangement& arrangement, int channels) noexcept
{
  // Zeroing first clears unused speaker slots; one channel gives a mono arrangement with speaker
  // M, two give stereo with L then R.
  arrangement = VstSpeakerArrangement{};
  arrangement.type = channels == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
  arrangement.numChannels = channels;
  for (int c = 0; c < channels; ++c)
  {
    VstSpeakerProperties& speaker = arrangement.speakers[c];
    speaker.type = channels == 1 ? kSpeakerM : (c == 0 ? kSpeakerL : kSpeakerR);
    CopyText(speaker.name, channels == 1 ? "M" : (c == 0 ? "L" : "R"));
  }
}

/** The host's full description of one parameter: its whole name, and whole steps for stepped kinds. */
void FillParameterProperties(const IParam& param, int paramIdx, VstParameterProperties& p) noexcept
{
  p = VstParameterProperties{};
  CopyText(p.label, param.GetName());
  CopyText(p.shortLabel, param.GetName());
  p.displayIndex = static_cast<VstInt16>(paramIdx);
  p.flags = kVstParameterSupportsDisplayIndex;
  if (param.Type() == kTypeBool)
    p.flags |= kVstParameterIsSwitch;
  if (param.GetStepped())
  {
    // Stepped kinds count in whole steps: a list from its first entry, numbers in their own units.
    const bool list = param.Type() == kTypeEnum || param.Type() == kTypeBool;
    p.flags |= kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep;
    // A list runs from 0 to NSteps in steps of 1; a number with min -12, max 12 and step 0.4 gets
    // -12..12 with step 1, because the rounded step 0 is raised to 1.
    p.minInteger = list ? 0 : static_cast<VstInt32>(std::lround(param.GetMin()));
    p.maxInteger = list ? param.NSteps() : static_cast<VstInt32>(std::lround(param.GetMax()));
    p.stepInteger = list ? 1 : std::max(1, static_cast<VstInt32>(std::lround(param.GetStep())));
    p.largeStepInteger = p.stepInteger;
  }
}
} // namespace

IPlugVST2::IPlugVST2(const InstanceInfo& info, const Config& config)
    : IPlugAPIBase(info, config), mHostCallback(reinterpret_cast<audioMasterCallback>(info.mVSTHostCallback)),
      mEditor(*this, config.plugWidth, config.plugHeight,
              [this](int width, int height) { return CallHost(audioMasterSizeWindow, width, height) == 1; })
{
  // One channel count serves both sides: the smaller maximum, at least 1; e.g. two inputs and one
  // output give mono.
  const int channels = std::max(1, std::min(MaxNChannels(kInput), MaxNChannels(kOutput)));
  mChannels.store(channels);
  SetChannelConnections(kInput, channels);
  SetChannelConnections(kOutput, channels);
  FillArrangement(mArrangements[kInput], channels);
  FillArrangement(mArrangements[kOutput], channels);

  mAEffect.magic = kEffectMagic;
  mAEffect.dispatcher = &IPlugVST2::Dispatcher;
  mAEffect.process = nullptr; // the deprecated accumulating form is not offered
  mAEffect.setParameter = &IPlugVST2::SetParameter;
  mAEffect.getParameter = &IPlugVST2::GetParameter;
  mAEffect.processReplacing = &IPlugVST2::ProcessReplacing;
  mAEffect.processDoubleReplacing = &IPlugVST2::ProcessDoubleReplacing;
  mAEffect.numPrograms = NPresets();
  mAEffect.numParams = NParams();
  // The pin counts report the maximum channels, while mChannels may hold fewer active ones.
  mAEffect.numInputs = MaxNChannels(kInput);
  mAEffect.numOutputs = MaxNChannels(kOutput);
  mAEffect.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  // Mono is offered only when a one-input layout is legal for the plug-in.
  if (LegalIO(1, 1) || LegalIO(1, 2))
    mAEffect.flags |= effFlagsCanMono;
  if (config.plugHasUI)
    mAEffect.flags |= effFlagsHasEditor;
  if (config.plugDoesChunks)
    mAEffect.flags |= effFlagsProgramChunks;
  mAEffect.initialDelay = GetLatency();
  mAEffect.ioRatio = 1.f;
  mAEffect.object = this;
  mAEffect.uniqueID = config.uniqueID;
  mAEffect.version = GetPluginVersion(true);

  // As every plug-in does during the entry call: the host does not have the record yet.
  if (mHostCallback)
    mHostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.f);
}

VstIntPtr IPlugVST2::CallHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) noexcept
{
  // Without a host callback every call answers 0, which callers read as no answer.
  return mHostCallback ? mHostCallback(&mAEffect, opcode, index, value, ptr, opt) : 0;
}

void IPlugVST2::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  // The normalised value travels in the float argument, narrowed from double.
  CallHost(audioMasterAutomate, paramIdx, 0, nullptr, static_cast<float>(normalizedValue));
}

void IPlugVST2::BeginInformHostOfParamChange(int paramIdx)
{
  CallHost(audioMasterBeginEdit, paramIdx);
}

void IPlugVST2::EndInformHostOfParamChange(int paramIdx)
{
  CallHost(audioMasterEndEdit, paramIdx);
}

void IPlugVST2::InformHostOfPresetChange()
{
  CallHost(audioMasterUpdateDisplay);
}

VstIntPtr IPlugVST2::Dispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt)
{
  IPlugVST2* self = Instance(effect);
  if (!self)
    return 0;
  // effClose is handled before Dispatch because it destroys the object; after the delete nothing
  // may touch self, so it returns at once.
  if (opcode == effClose)
  {
    // Closing deletes the whole object, the record with it: the editor goes first, while the plug-in is
    // whole.
    self->mEditor.Close();
    delete self;
    return 0;
  }
  try
  {
    return self->Dispatch(opcode, index, value, ptr, opt);
  }
  catch (...)
  {
    return 0; // nothing escapes into the host
  }
}

void IPlugVST2::Open()
{
  char product[256] = {};
  // The host writes its name into the zeroed buffer; the terminator at the VST limit ends a name
  // the host leaves unterminated.
  CallHost(audioMasterGetProductString, 0, 0, product);
  product[kVstMaxProductStrLen - 1] = '\0';
  SetHost(product, static_cast<int>(CallHost(audioMasterGetVendorVersion)));
  AnnounceAllParameters();
}

void IPlugVST2::SetRate(double sampleRate)
{
  // !(x > 0) also rejects NaN and isfinite rejects infinity; a rejected rate is ignored and the
  // previous one kept.
  if (!(sampleRate > 0.) || !std::isfinite(sampleRate))
    return;
  mHostRate = sampleRate;
  // While switched on, the rate only waits in mHostRate until SwitchMains(false) resets.
  if (!mMainsOn.load())
    Reset();
}

void IPlugVST2::SetMaxBlockSize(VstIntPtr blockSize)
{
  if (blockSize < 1)
    return;
  // Sizes below 1 are ignored; e.g. an announced 100000 frames prepares 65536.
  mHostBlockSize = static_cast<int>(std::min<VstIntPtr>(blockSize, kMaxPreparedBlockSize));
  if (!mMainsOn.load())
    Reset();
}

void IPlugVST2::SwitchMains(bool on)
{
  mMainsOn.store(on);
  if (!on)
    Reset(); // switched off: no block runs now
}

void IPlugVST2::Reset()
{
  // What the host announced, meanwhile perhaps, takes effect, then the plug-in resets.
  ResetFromHost(mHostRate, mHostBlockSize);
  // Raised only after ResetFromHost returns, so a block that reads it true finds the reset
  // finished.
  mResetDone.store(true);
}

bool IPlugVST2::SetSpeakerArrangement(const VstSpeakerArrangement* in,
                                      const VstSpeakerArrangement* out) noexcept
{
  // Both sides must share a count that is legal for the plug-in and is 1 or 2; otherwise the host
  // gets 0 and the current arrangement stays.
  if (!in || !out || in->numChannels != out->numChannels || !LegalIO(in->numChannels, out->numChannels))
    return false;
  const int channels = in->numChannels;
  if (channels < 1 || channels > 2)
    return false;
  FillArrangement(mArrangements[kInput], channels);
  FillArrangement(mArrangements[kOutput], channels);
  // The new count reaches the audio thread through this store and applies from its next block.
  mChannels.store(channels);
  return true;
}

bool IPlugVST2::FillPinProperties(bool input, int pin, void* ptr) const noexcept
{
  const int pins = input ? mAEffect.numInputs : mAEffect.numOutputs;
  // Pins are checked against the maximum pin count, not the active channels, so an inactive pin is
  // still described.
  if (!ptr || pin < 0 || pin >= pins)
    return false;
  auto& p = *static_cast<VstPinProperties*>(ptr);
  p = VstPinProperties{};
  const bool stereo = mChannels.load() == 2;
  // In stereo, pin 0 reads "Input L" and every other pin "R"; only pin 0 carries the stereo flag,
  // marking the first of the pair, and pins beyond the active count get no flags.
  const char* side = stereo ? (pin == 0 ? " L" : " R") : "";
  std::snprintf(p.label, sizeof p.label, "%s%s", input ? "Input" : "Output", side);
  std::snprintf(p.shortLabel, sizeof p.shortLabel, "%s%s", input ? "In" : "Out", side);
  if (pin < mChannels.load())
    p.flags = kVstPinIsActive | kVstPinUseSpeaker | (stereo && pin == 0 ? kVstPinIsStereo : 0);
  p.arrangementType = stereo ? kSpeakerArrStereo : kSpeakerArrMono;
  return true;
}

VstIntPtr IPlugVST2::CanDo(const char* capability) const noexcept
{
  if (!capability)
    return 0;
  const char* no[] = {VstCanDo::kSendVstEvents,      VstCanDo::kSendVstMidiEvent,
                      VstCanDo::kReceiveVstEvents,   VstCanDo::kReceiveVstMidiEvent,
                      VstCanDo::kReceiveVstTimeInfo, VstCanDo::kOffline,
                      VstCanDo::kMidiProgramNames,   VstCanDo::kBypass};
  // A listed capability answers -1, refused; any other answers 0, no opinion.
  for (const char* c : no)
    if (std::strcmp(capability, c) == 0)
      return -1;
  return 0;
}

VstIntPtr IPlugVST2::DispatchParameter(VstInt32 opcode, int paramIdx, void* ptr)
{
  IParam* param = GetParam(paramIdx);
  // All but effCanBeAutomated read or fill the host's buffer.
  if (!param || (!ptr && opcode != effCanBeAutomated))
    return 0;
  switch (opcode)
  {
  case effGetParamLabel:
    CopyText(ptr, param->GetLabel(), kVstMaxParamStrLen);
    return 0;
  case effGetParamDisplay:
  {
    WDL_String text;
    param->GetDisplay(text);
    CopyText(ptr, text.Get(), kVstMaxParamStrLen);
    return 0;
  }
  case effGetParamName:
    // The full name is in the parameter's properties.
    CopyText(ptr, param->GetName(), kVstMaxParamStrLen);
    return 0;
  case effCanBeAutomated:
    return param->GetCanAutomate() ? 1 : 0;
  case effString2Parameter:
  {
    double value = 0.;
    // Text the parameter cannot parse changes nothing and answers 0; a parsed value is normalised
    // before it is set as if from the host.
    if (!param->StringToValue(static_cast<const char*>(ptr), value))
      return 0;
    SetParameterValueFromHost(paramIdx, param->ToNormalized(value));
    return 1;
  }
  case effGetParameterProperties:
    // The properties include the whole name, which the short name buffer of effGetParamName may
    // cut.
    FillParameterProperties(*param, paramIdx, *static_cast<VstParameterProperties*>(ptr));
    return 1;
  default:
    return 0;
  }
}

VstIntPtr IPlugVST2::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
  switch (opcode)
  {
  case effOpen:
    Open();
    return 0;

  // Programs: one per preset slot.
  case effSetProgram:
    // An out-of-range index or the current program changes nothing, so selecting the current
    // program does not restore it again.
    if (value >= 0 && value < NPresets() && value != GetCurrentPresetIdx())
      RestorePreset(static_cast<int>(value));
    return 0;
  case effGetProgram:
    return GetCurrentPresetIdx();
  case effSetProgramName:
    // The name is limited to kVstMaxProgNameLen - 1 characters, leaving room for the terminator.
    if (ptr)
      SetPresetName(GetCurrentPresetIdx(), static_cast<const char*>(ptr), kVstMaxProgNameLen - 1);
    return 0;
  case effGetProgramName:
    if (ptr)
      CopyText(ptr, GetPresetName(GetCurrentPresetIdx()).c_str(), kVstMaxProgNameLen);
    return 0;
  case effGetProgramNameIndexed:
    if (!ptr || index < 0 || index >= NPresets())
      return 0;
    CopyText(ptr, GetPresetName(index).c_str(), kVstMaxProgNameLen);
    return 1;

  // Parameters.
  case effGetParamLabel:
  case effGetParamDisplay:
  case effGetParamName:
  case effCanBeAutomated:
  case effString2Parameter:
  case effGetParameterProperties:
    return DispatchParameter(opcode, index, ptr);

  // Processing set-up.
  case effSetSampleRate:
    // The rate arrives in the float argument opt, the block size in value.
    SetRate(opt);
    return 0;
  case effSetBlockSize:
    SetMaxBlockSize(value);
    return 0;
  case effMainsChanged:
    SwitchMains(value != 0);
    return 0;
  case effSetSpeakerArrangement:
    // The input arrangement arrives as a pointer packed into value, the output in ptr.
    return SetSpeakerArrangement(reinterpret_cast<const VstSpeakerArrangement*>(value),
                                 static_cast<const VstSpeakerArrangement*>(ptr))
               ? 1
               : 0;
  case effGetSpeakerArrangement:
    // value holds the address of the host's input pointer; both pointers are set into this
    // object's own arrays, not copies.
    if (!ptr || value == 0)
      return 0;
    *reinterpret_cast<VstSpeakerArrangement**>(value) = &mArrangements[kInput];
    *static_cast<VstSpeakerArrangement**>(ptr) = &mArrangements[kOutput];
    return 1;
  case effGetInputProperties:
  case effGetOutputProperties:
    return FillPinProperties(opcode == effGetInputProperties, index, ptr) ? 1 : 0;
  case effSetProcessPrecision:
    // Both precisions are accepted, since both replacing entries are set in the record.
    return value == kVstProcessPrecision32 || value == kVstProcessPrecision64 ? 1 : 0;
  case effGetTailSize:
    // A negative tail size is reported as 0.
    return std::max(0, GetTailSize());

  // Program files the host is about to load: only ours.
  case effBeginLoadBank:
  case effBeginLoadProgram:
    if (!ptr)
      return 0;
    // 0 lets the host go on loading; -1 refuses a file made for another plug-in.
    return static_cast<const VstPatchChunkInfo*>(ptr)->pluginUniqueID == GetUniqueID() ? 0 : -1;

  // Editor.
  case effEditGetRect:
    // Without the editor flag or a graphics factory the host gets neither a rect nor an editor.
    if (!ptr || !(mAEffect.flags & effFlagsHasEditor) || !mMakeGraphicsFunc)
      return 0;
    *static_cast<ERect**>(ptr) = mEditor.GetRect();
    return 1;
  case effEditOpen:
    if (!ptr || !(mAEffect.flags & effFlagsHasEditor) || !mMakeGraphicsFunc)
      return 0;
    return mEditor.Open(ptr) ? 1 : 0;
  case effEditClose:
    mEditor.Close();
    return 0;
  case effEditIdle:
    mEditor.Idle();
    return 0;

  // Who the plug-in is.
  case effGetEffectName:
    if (!ptr)
      return 0;
    CopyText(ptr, GetPluginName(), kVstMaxEffectNameLen);
    return 1;
  case effGetVendorString:
    if (!ptr)
      return 0;
    CopyText(ptr, GetConfig().mfrName, kVstMaxVendorStrLen);
    return 1;
  case effGetProductString:
    if (!ptr)
      return 0;
    CopyText(ptr, GetConfig().productName, kVstMaxProductStrLen);
    return 1;
  case effGetVendorVersion:
    return GetPluginVersion(true);
  case effGetVstVersion:
    return kVstVersion;
  case effGetPlugCategory:
    // Instruments report as synths, every other plug-in type as an effect.
    return GetConfig().plugType == kInstrument ? kPlugCategSynth : kPlugCategEffect;
  case effCanDo:
    return CanDo(static_cast<const char*>(ptr));

  // No MIDI, no chunks, no soft bypass, no keys: everything else answers 0.
  default:
    return 0;
  }
}

void IPlugVST2::SetParameter(AEffect* effect, VstInt32 index, float value)
{
  IPlugVST2* self = Instance(effect);
  // Bad indices and non-finite values are dropped; finite ones are clamped to 0..1, e.g. 1.2
  // becomes 1.
  if (!self || index < 0 || index >= self->NParams() || !std::isfinite(value))
    return;
  self->SetParameterValueFromHost(index, std::clamp(static_cast<double>(value), 0., 1.));
}

float IPlugVST2::GetParameter(AEffect* effect, VstInt32 index)
{
  IPlugVST2* self = Instance(effect);
  if (!self || index < 0 || index >= self->NParams())
    return 0.f;
  // The index was checked against NParams, so GetParam has a parameter to return.
  return static_cast<float>(self->GetParam(index)->GetNormalized());
}

template <class T>
void IPlugVST2::ProcessAudio(T** inputs, T** outputs, VstInt32 nFrames) noexcept
{
  // No frames or no output array leaves nothing to write; a null output channel is skipped below.
  if (nFrames <= 0 || !outputs)
    return;
  const int nOut = mAEffect.numOutputs;
  if (!mResetDone.load())
  {
    // No rate yet: nothing to run.
    for (int c = 0; c < nOut; ++c)
      if (outputs[c])
        std::fill_n(outputs[c], nFrames, T(0));
    return;
  }
  // The arrangement, read once, holds for the whole block; ProcessBuffers marks the audio thread.
  const int channels = mChannels.load();
  SetChannelConnections(kInput, channels);
  SetChannelConnections(kOutput, channels);
  ProcessBuffers(inputs, outputs, nFrames);
  // Pins beyond a mono arrangement are silent rather than stale.
  for (int c = channels; c < nOut; ++c)
    if (outputs[c])
      std::fill_n(outputs[c], nFrames, T(0));
}

void IPlugVST2::ProcessReplacing(AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
{
  // Both precisions share ProcessAudio; a record that is not ours is ignored.
  if (IPlugVST2* self = Instance(effect))
    self->ProcessAudio(inputs, outputs, sampleFrames);
}

void IPlugVST2::ProcessDoubleReplacing(AEffect* effect, double** inputs, double** outputs,
                                       VstInt32 sampleFrames)
{
  if (IPlugVST2* self = Instance(effect))
    self->ProcessAudio(inputs, outputs, sampleFrames);
}

} // namespace iplug
