#include "dsp/RandomSource.h"

namespace
{
// Constant-initialised, so a thread's first draw costs no lazy set-up.
constinit thread_local RandomSource tThreadSource;
} // namespace

RandomSource& RandomSource::ThisThread() noexcept
{
  return tThreadSource;
}
