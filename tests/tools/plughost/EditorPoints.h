#pragma once

namespace vctest
{
/** Points of the editor at its design size (800 x 600) that the editor tests press, and how long a check
 *  waits for the editor to have handled its input (a loaded machine may be slow). */
struct EditorPoints
{
  static constexpr int kTimeKnob[2] = {451, 115};
  static constexpr int kLoad[2] = {498, 562};
  static constexpr int kSave[2] = {694, 562};
  static constexpr int kCorner[2] = {792, 592};
  static constexpr int kPatienceMs = 5000;
};
} // namespace vctest
