#pragma once

#include "dsp/AllPassChain.h"

#include <gtest/gtest.h>

/** Runs body once for every instruction set compiled in that this machine can run, each forced in turn,
 *  so a fault in a set the machine would not pick by itself is still caught. Restores the normal choice. */
template <class Body>
void ForEachInstructionSet(Body&& body)
{
  struct Restore
  {
    ~Restore() { AllPassChain::ForceTarget(0); }
  } restore;
  for (const auto target : AllPassChain::RunnableTargets())
  {
    AllPassChain::ForceTarget(target);
    SCOPED_TRACE(AllPassChain::TargetName(target));
    body();
  }
}
