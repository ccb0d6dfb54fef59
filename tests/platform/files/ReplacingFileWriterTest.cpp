/*
 * Tests the writer that replaces a file through a temporary one. Each test works in its own
 * scratch folder and checks the target's contents afterwards. It also checks that the folder holds
 * no leftover temporary file, and which error and reason texts a refusal gives. FileSizeLimit
 * makes a large write fail partway through, as a full disk would. Both the single call
 * WriteFileReplacing and the ReplacingFileWriter object are covered; the object exposes its
 * temporary's name and FILE and puts the result in place only on Commit.
 */
#include "../../support/ScratchFolder.h"
#include "ReplacingFileWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using vcfiles::ReplacingFileWriter;
using vcfiles::WriteFileReplacing;

namespace
{

// Each test gets a fresh scratch folder; the helpers read and write whole files in binary mode.
class ReplacingFileWriterTest : public ::testing::Test
{
protected:
  vctest::ScratchFolder mScratch{"vc_files"};
  // Initialized after mScratch because it is declared after it.
  const fs::path mDir = mScratch.Path();

  static std::string Read(const fs::path& p)
  {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const fs::path& p, const std::string& text)
  {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next line runs.
    std::ofstream(p, std::ios::binary) << text;
  }
  // Only the target itself: no temporary file left behind.
  size_t Entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(mDir), {})); }
};

// Writes past this many bytes fail with EFBIG, as on a full disk.
class FileSizeLimit
{
public:
  // The old limits are saved for the destructor, and only the soft limit is changed. SIGXFSZ is
  // ignored, so a write past the limit fails with EFBIG instead of ending the process.
  explicit FileSizeLimit(rlim_t bytes)
  {
    ::getrlimit(RLIMIT_FSIZE, &mOld);
    mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = mOld;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Puts back both the old file size limit and the old signal handler.
  ~FileSizeLimit()
  {
    ::setrlimit(RLIMIT_FSIZE, &mOld);
    std::signal(SIGXFSZ, mOldHandler);
  }

private:
  rlimit mOld{};
  void (*mOldHandler)(int) = nullptr;
};

} // namespace

TEST_F(ReplacingFileWriterTest, WritesNewFilesAndReplacesOldOnesWhole)
{
  const fs::path target = mDir / "preset.fxp";
  std::string error;
  ASSERT_TRUE(WriteFileReplacing(target, "first", 5, &error)) << error;
  EXPECT_EQ(Read(target), "first");
  ASSERT_TRUE(WriteFileReplacing(target, "2nd", 3, &error)) << error;
  EXPECT_EQ(Read(target), "2nd");
  // A null buffer with size 0 writes an empty file.
  ASSERT_TRUE(WriteFileReplacing(target, nullptr, 0, &error)) << error;
  EXPECT_EQ(Read(target), "");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplacingFileWriterTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
  const fs::path target = mDir / "preset.fxp";
  Write(target, "keep me");
  // 1 MiB against a 4096-byte limit, so the write fails partway through.
  const std::string big(1 << 20, 'x');
  std::string error, reason;
  {
    FileSizeLimit limit(4096);
    // The limit is lifted when this scope ends, before the checks below read the target.
    EXPECT_FALSE(WriteFileReplacing(target, big.data(), big.size(), &error, &reason));
  }
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(Read(target), "keep me");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplacingFileWriterTest, TargetsThatAreNotRegularFilesAreRefusedAndLeftAlone)
{
  const fs::path folder = mDir / "folder";
  fs::create_directories(folder);
  // The error names the path; the reason is for a user who chose it.
  struct Case
  {
    fs::path path;
    const char* says;
    const char* reason;
  } cases[] = {
      {"/dev/full", "not a regular file", "Not a regular file"},
      {"/dev/null", "not a regular file", "Not a regular file"},
      {folder, "not a regular file", "Is a directory"},
      {mDir / "missing" / "a.fxp", "No such file or directory", "No such file or directory"},
      {"", "no file name", "No file name given"},
  };
  for (const Case& c : cases)
  {
    std::string error, reason;
    EXPECT_FALSE(WriteFileReplacing(c.path, "x", 1, &error, &reason)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
    EXPECT_EQ(reason, c.reason) << c.path;
  }
  // The device is still a character device: the refusal did not put a regular file in its place.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(mDir / "missing"));
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(ReplacingFileWriterTest, ALinkKeepsPointingAtTheReplacedFileWhoseModeIsKept)
{
  const fs::path real = mDir / "real.fxp";
  const fs::path link = mDir / "link.fxp";
  Write(real, "old");
  ::chmod(real.c_str(), 0640);
  fs::create_symlink(real, link);
  ASSERT_TRUE(WriteFileReplacing(link, "new", 3));
  // The link itself stays a link; the new contents go to the file it points at.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(real), "new");
  struct stat info
  {
  };
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  // Only the permission bits are compared.
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ReplacingFileWriterTest, LibrariesWriteThroughTheTemporaryNameAndNothingLandsUntilCommit)
{
  const fs::path target = mDir / "out.wav";
  Write(target, "old");
  {
    ReplacingFileWriter writer(target);
    ASSERT_TRUE(writer.Open()) << writer.Error();
    // Opening and closing the temporary by name, as a library that writes to a path would, must
    // not touch the target.
    std::fclose(std::fopen(writer.TempPath().c_str(), "wb"));
    Write(writer.TempPath(), "by name");
    EXPECT_EQ(Read(target), "old");
    // Dropped without Commit: as if the render had failed.
  }
  // The writer was destroyed without Commit, so its temporary is gone and the old contents remain.
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(), 1u);

  ReplacingFileWriter writer(target);
  ASSERT_TRUE(writer.Open());
  // Written through the writer's own FILE; only Commit puts it at the target.
  std::fputs("whole", writer.File());
  ASSERT_TRUE(writer.Commit()) << writer.Error();
  EXPECT_EQ(Read(target), "whole");
  EXPECT_EQ(Entries(), 1u);
}
