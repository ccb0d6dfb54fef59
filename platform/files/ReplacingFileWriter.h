#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace vcfiles
{

// Writes a new file beside a target and moves it over the target only once every byte is written and
// closed. Until Commit succeeds the target is untouched: a full disk or a failing device leaves the old
// file as it was, and only the temporary file is removed. A target that exists but is not a regular file
// (a device, a folder, a pipe) is refused. A symbolic link is followed, so the file it names is replaced.
//
// Write through File(), or let a library open TempPath() by name (libsndfile, Cairo) and close it before
// Commit.
class ReplacingFileWriter
{
public:
  explicit ReplacingFileWriter(std::string targetPath);
  ~ReplacingFileWriter();
  ReplacingFileWriter(const ReplacingFileWriter&) = delete;
  ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

  // Checks the target and creates the temporary file. False with Error() set on failure.
  bool Open();
  // The open temporary file; null before Open or after Commit/Discard.
  std::FILE* File() const noexcept { return mFile; }
  const std::string& TempPath() const noexcept { return mTempPath; }
  // Flushes, syncs and closes the temporary file and renames it over the target. On any failure the
  // temporary file is removed, the target is left as it was, and Error() says why.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard() noexcept;
  const std::string& Error() const noexcept { return mError; }
  // Why, in plain words and without the path (for a user who chose the file): the system's text for the
  // error, or "Not a regular file"; empty before a failure.
  const std::string& Reason() const noexcept { return mReason; }

private:
  bool Fail(const std::string& what, int err, const char* reason = nullptr);

  std::string mTarget;
  std::string mTempPath;
  std::FILE* mFile = nullptr;
  std::string mError;
  std::string mReason;
};

// The whole of a file in one call: false with *error (and *reason, see Reason()) set, when given, on failure;
// the target untouched.
bool WriteFileReplacing(const std::string& path, const void* data, size_t size, std::string* error = nullptr,
                        std::string* reason = nullptr);

} // namespace vcfiles
