#include "FuzzEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{

using Entry = int (*)(const uint8_t*, size_t);

// Every file of one corpus folder through its entry; a broken rule aborts with the reason on stderr.
size_t Replay(const char* folder, Entry entry)
{
  size_t replayed = 0;
  for (const auto& file :
       std::filesystem::directory_iterator(std::filesystem::path(VC_FUZZ_CORPUS_DIR) / folder))
  {
    std::ifstream in(file.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SCOPED_TRACE(file.path().string());
    entry(bytes.data(), bytes.size());
    ++replayed;
  }
  return replayed;
}

} // namespace

TEST(FuzzCorpus, StateChunksReplayCleanly)
{
  EXPECT_GT(Replay("state", FuzzStateChunk), 0u);
}

TEST(FuzzCorpus, FxpFilesReplayCleanly)
{
  EXPECT_GT(Replay("fxp", FuzzFxpFile), 0u);
}
