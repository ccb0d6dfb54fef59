// The short loop's sub-block must give what its stages give one after another, sample by sample: lines C
// and D read, every short-bank stage stepped, the input high-pass. Bank sizes from none to several
// wavefront passes on every instruction set, sub-blocks shorter and longer than the bank's fill.

#include "dsp/SpringShortLoop.h"
#include "dsp/SpringDelayLine.h"
#include "platform/filters/BiquadAllPass.h"
#include "tests/support/InstructionSets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

/** The inputs of one sub-block and room for its outputs. */
struct Fixture
{
  int n;
  std::vector<double> x, entriesC, f, entriesD, longLoop, shortLoop, shortBank, m;
  std::vector<std::int32_t> k;
  std::vector<Dsp::Biquad> bank;
  OnePoleFilter highPass{0.995, -0.995, 0.99, 0.03, -0.02};

  Fixture(int samples, int stages) : n(samples)
  {
    for (int i = 0; i < n; ++i)
    {
      x.push_back(0.5 * std::sin(0.07 * i));
      // Delays of 3 to 7 samples into a window of line C's last entries.
      k.push_back(3 + (i * 7) % 5);
      f.push_back(0.25 + 0.5 * ((i * 3) % 4) / 4.0);
    }
    for (int i = 0; i < n + 8; ++i)
    {
      entriesC.push_back(std::cos(0.11 * i));
      entriesD.push_back(0.3 * std::sin(0.05 * i + 1.0));
    }
    longLoop.assign(static_cast<size_t>(n + 1), 0.0);
    shortLoop.assign(static_cast<size_t>(n + 1), 0.0);
    shortBank.assign(static_cast<size_t>(n + 1), 0.0);
    longLoop[0] = 0.125;
    shortLoop[0] = -0.25;
    shortBank[0] = 0.0625;
    m.assign(static_cast<size_t>(n), 0.0);
    for (int s = 0; s < stages; ++s)
    {
      Dsp::BiquadAllPass<1> stage;
      stage.setup((200.0 + 300.0 * s) / 48000, 0.7);
      stage.setHistory(0.01 * s, -0.02 * s);
      bank.push_back(stage);
    }
  }

  SpringShortLoop::Block MakeBlock()
  {
    return {x.data(),
            n,
            0.85,
            entriesC.data(),
            8, // zeroC: back = 8 + i - k reaches entries 1 .. n + 5
            k.data(),
            f.data(),
            0.2,
            entriesD.data() + 1,
            0.375,
            -0.1,
            longLoop.data(),
            shortLoop.data(),
            shortBank.data(),
            bank.data(),
            static_cast<int>(bank.size()),
            highPass,
            m.data()};
  }

  /** The stages one after another, each sample through all of them in turn. */
  SpringShortLoop::Block RunReference()
  {
    SpringShortLoop::Block b = MakeBlock();
    for (int i = 0; i < n; ++i)
    {
      const int back = b.zeroC + i - k[i];
      b.lastC = SpringDelayLine::Cursor::Interpolate(f[i], b.entriesC[back], b.entriesC[back - 1], b.lastC);
      longLoop[i + 1] = b.lastC;
      b.lastD = SpringDelayLine::Cursor::Interpolate(b.fD, b.entriesD[i], b.entriesD[i - 1], b.lastD);
      shortLoop[i + 1] = b.lastD;
      double v = SpringShortLoop::ShortLoopInput(x[i], b.h, shortLoop[i]);
      for (auto& stage : bank)
      {
        v = stage.step(v);
      }
      shortBank[i + 1] = v;
    }
    for (int i = 0; i < n; ++i)
    {
      m[i] = b.inputHighPass.Step(SpringShortLoop::LongLoopInput(x[i], b.h, shortBank[i], longLoop[i]));
    }
    return b;
  }
};
} // namespace

TEST(SpringShortLoopTest, SameValuesAsEachStageInTurn)
{
  ForEachInstructionSet(
      [&]
      {
        for (const int stages : {0, 1, 5, 19, 20, 40})
        {
          for (const int n : {1, 3, 18, 19, 64, 513})
          {
            SCOPED_TRACE(testing::Message() << stages << " stages, " << n << " samples");
            Fixture want(n, stages), got(n, stages);
            const SpringShortLoop::Block wantBlock = want.RunReference();
            SpringShortLoop::Block gotBlock = got.MakeBlock();
            SpringShortLoop::Run(gotBlock);
            EXPECT_TRUE(SameBits(got.longLoop, want.longLoop));
            EXPECT_TRUE(SameBits(got.shortLoop, want.shortLoop));
            EXPECT_TRUE(SameBits(got.shortBank, want.shortBank));
            EXPECT_TRUE(SameBits(got.m, want.m));
            EXPECT_TRUE(SameBits(gotBlock.lastC, wantBlock.lastC) &&
                        SameBits(gotBlock.lastD, wantBlock.lastD));
            EXPECT_TRUE(SameBits(gotBlock.inputHighPass.x1, wantBlock.inputHighPass.x1) &&
                        SameBits(gotBlock.inputHighPass.y1, wantBlock.inputHighPass.y1));
            for (size_t s = 0; s < want.bank.size(); ++s)
            {
              EXPECT_TRUE(SameBits(got.bank[s].w1(), want.bank[s].w1()) &&
                          SameBits(got.bank[s].w2(), want.bank[s].w2()))
                  << "stage " << s;
            }
          }
        }
      });
}
