#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vchost
{
/** A VST2 program file (.fxp) as a host writes and reads it: either the parameter values ('FxCk') or the
 *  plug-in's own chunk ('FPCh'), with the plug-in's ID and version and the program's name. Big-endian on
 *  disk. */
class FxpProgram
{
public:
  std::int32_t fxID = 0;
  std::int32_t fxVersion = 0;
  /** At most 27 characters reach the file. */
  std::string name;
  /** Normalised values, in parameter order ('FxCk'). */
  std::vector<float> values;
  /** The plug-in's chunk ('FPCh'); used when isChunk. */
  std::vector<char> chunk;
  bool isChunk = false;

  std::vector<char> Bytes() const;
  /** Reads a program file; throws std::runtime_error saying what is wrong with it. */
  static FxpProgram Parse(const std::vector<char>& bytes);
};
} // namespace vchost
