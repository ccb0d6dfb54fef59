#pragma once

#include "IGraphicsConstants.h"

#include "../WDL_String.h"

#include <string>
#include <vector>

namespace iplug
{
namespace igraphics
{

/** File prompts and message boxes through the desktop's dialog program (zenity or kdialog, found on PATH),
 *  started without a shell. Each call blocks until the dialog closes. */
class DesktopDialogs
{
public:
  /** Returns true with fileName set to the chosen path; false when cancelled or when no dialog program
   * exists. */
  static bool PromptForFile(WDL_String& fileName, WDL_String& dir, EFileAction action, const char* ext);
  /** Shows the text; result kOK/kYES when confirmed, kCANCEL/kNO when declined. False when no dialog program
   *  exists (nothing shown). */
  static bool MessageBox(const char* text, const char* caption, EMsgBoxType type, EMsgBoxResult& result);

  /** True when zenity or kdialog is on PATH: without one, PromptForFile can only answer "cancelled". */
  static bool HasDialogProgram();

  /** The full path of a program on PATH, or "". */
  static std::string FindProgram(const char* name);
  /** Exit status of a program that ran but whose status could not be collected (the host ignores SIGCHLD). */
  static constexpr int kStatusUnknown = -2;

  /** Runs argv[0] (a full path) with the arguments, collecting its standard output. Returns the exit status,
   *  kStatusUnknown, or -1 when it could not run. */
  static int Run(const std::vector<std::string>& argv, std::string& output);
};

} // namespace igraphics
} // namespace iplug
