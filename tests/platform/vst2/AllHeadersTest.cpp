// Every declaration header compiles on its own and together (their size and offset checks run here).
#include "vst2/AEffect.h"
#include "vst2/AEffectOpcodes.h"
#include "vst2/AudioMasterOpcodes.h"
#include "vst2/CanDo.h"
#include "vst2/ERect.h"
#include "vst2/FxProgram.h"
#include "vst2/VstParameterProperties.h"
#include "vst2/VstPatchChunkInfo.h"
#include "vst2/VstPinProperties.h"
#include "vst2/VstSpeakerArrangement.h"
#include "vst2/VstTimeInfo.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Vst2Declarations, FourCharacterCodesLieInMemoryAsTheInterfaceSays)
{
  // In a little-endian integer the last character comes first: 'VstP' is the bytes P t s V.
  struct Case
  {
    VstInt32 code;
    const char* memory;
  };
  const Case cases[] = {
      {kEffectMagic, "PtsV"}, {cMagic, "KncC"}, {fMagic, "kCxF"}, {chunkPresetMagic, "hCPF"}};
  for (const Case& c : cases)
    EXPECT_EQ(std::memcmp(&c.code, c.memory, 4), 0) << c.memory;
}
