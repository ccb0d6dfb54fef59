#pragma once

// What a misbehaving host may hand a plug-in: a stereo block of steady levels with a NaN, an Inf and a -Inf
// among them, for the tests that no such value leaves any format.

#include <cmath>
#include <limits>
#include <vector>

namespace vctest
{
/** Two channels of `frames` samples (at least 101): 0.25 and -0.25, but NaN at left 3, Inf at right 7 and
 *  -Inf at left 100. */
template <class T>
std::vector<std::vector<T>> NonFiniteBlock(int frames)
{
  std::vector<std::vector<T>> block = {std::vector<T>(static_cast<size_t>(frames), T(0.25)),
                                       std::vector<T>(static_cast<size_t>(frames), T(-0.25))};
  block[0][3] = std::numeric_limits<T>::quiet_NaN();
  block[1][7] = std::numeric_limits<T>::infinity();
  block[0][100] = -std::numeric_limits<T>::infinity();
  return block;
}

/** True when every sample of the first `channels` channels is finite. */
template <class T>
bool AllFinite(const std::vector<std::vector<T>>& block, int channels)
{
  for (int c = 0; c < channels; ++c)
    for (T x : block[static_cast<size_t>(c)])
      if (!std::isfinite(x))
        return false;
  return true;
}
} // namespace vctest
