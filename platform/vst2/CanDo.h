#pragma once

// The capability strings of effCanDo (asked of the plug-in) and audioMasterCanDo (asked of the host),
// compared exactly. Answers: 1 yes, -1 no, 0 do not know.

namespace VstCanDo
{
// Asked of the plug-in.
constexpr const char* kSendVstEvents = "sendVstEvents";
constexpr const char* kSendVstMidiEvent = "sendVstMidiEvent";
constexpr const char* kReceiveVstEvents = "receiveVstEvents";
constexpr const char* kReceiveVstMidiEvent = "receiveVstMidiEvent";
constexpr const char* kReceiveVstTimeInfo = "receiveVstTimeInfo";
constexpr const char* kOffline = "offline";
constexpr const char* kMidiProgramNames = "midiProgramNames";
constexpr const char* kBypass = "bypass";

// Asked of the host.
constexpr const char* kSendVstTimeInfo = "sendVstTimeInfo";
constexpr const char* kReportConnectionChanges = "reportConnectionChanges";
constexpr const char* kAcceptIOChanges = "acceptIOChanges";
constexpr const char* kSizeWindow = "sizeWindow";
constexpr const char* kOpenFileSelector = "openFileSelector";
constexpr const char* kCloseFileSelector = "closeFileSelector";
constexpr const char* kStartStopProcess = "startStopProcess";
constexpr const char* kShellCategory = "shellCategory";
constexpr const char* kSendVstMidiEventFlagIsRealtime = "sendVstMidiEventFlagIsRealtime";
} // namespace VstCanDo
