/*
 * Records each failed check a module reports: its text goes into the list, and a log line gives
 * only the file name and the line. The call returns success in every case.
 */
#include "AaxHostServices.h"

#include <filesystem>

namespace vchost
{
AAX_Result AaxHostServices::Assert(const char* file, int32_t line, const char* check)
{
  const std::string text = check ? check : "";
  mChecks.push_back(text);
  const std::string where = file ? std::filesystem::path(file).filename().string() : "?";
  mRecording.Log("host.Assert(" + aaxtext::Quoted(check) + ") at " + where + ":" + std::to_string(line));
  return AAX_SUCCESS;
}
} // namespace vchost
