#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace vctest
{

// An empty folder of the running test's own, removed with everything in it when the test ends.
class ScratchFolder
{
public:
  explicit ScratchFolder(const std::string& prefix)
      : mPath(std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
  {
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
  }
  ~ScratchFolder()
  {
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const noexcept { return mPath; }

private:
  std::filesystem::path mPath;
};

} // namespace vctest
