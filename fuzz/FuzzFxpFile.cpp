#include "FuzzEntries.h"

// The libFuzzer entry passes each input unchanged to the fxp file check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  return FuzzFxpFile(data, size);
}
