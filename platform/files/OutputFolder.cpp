/*
 * Makes a single folder level and explains any failure.
 */
#include "OutputFolder.h"

#include <filesystem>
#include <system_error>

namespace vcfiles
{

bool MakeOutputFolder(const std::string& folder, std::string* error)
{
  std::error_code ec;
  std::filesystem::create_directory(folder, ec);
  // Success is judged afterwards rather than by ec, so a folder already there succeeds; when ec is
  // clear, the fallback text blames a file in the way.
  if (std::filesystem::is_directory(folder))
    return true;
  if (error)
    *error =
        "cannot make the folder " + folder + ": " + (ec ? ec.message() : "a file of that name is in the way");
  return false;
}

} // namespace vcfiles
