/*
 * Drives the editor delegate of a probe plug-in, with a recording sink as the editor. Values sent
 * on the UI thread reach the sink at once, while values from other threads wait in a queue until
 * OnIdleTick. UI edits set the parameter and tell the host. SetUI attaches and detaches the sink,
 * and with no sink nothing is delivered.
 */
#include "../RecordingSink.h"
#include "ProbePlugin.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

using namespace iplug;
using vctest::FakeSurface;
using vctest::RecordingSink;

TEST(IEditorDelegate, OpenPushesEveryNormalisedValueAndCloseStopsDelivery)
{
  ProbePlugin plug;
  RecordingSink sink;
  plug.SendParameterValueFromDelegate(0, 1.0, true); // no editor: nothing
  plug.SetUI(FakeSurface(), &sink);
  plug.OnUIOpen();
  // OnUIOpen pushes every parameter's normalised value, in index order.
  const std::vector<std::pair<int, double>> expected = {{0, 0.5}, {1, 26.0 / 70}, {2, 0.3}};
  ASSERT_EQ(sink.values.size(), 3u);
  for (size_t i = 0; i < 3; ++i)
  {
    EXPECT_EQ(sink.values[i].first, expected[i].first);
    EXPECT_NEAR(sink.values[i].second, expected[i].second, 1e-12);
  }
  EXPECT_TRUE(plug.changes.empty()) << "the push calls no OnParamChange";

  // A non-normalised 65 reaches the editor as 0.5; index 9 is ignored.
  plug.SendParameterValueFromDelegate(1, 65, false);
  EXPECT_NEAR(sink.values.back().second, 0.5, 1e-12);
  plug.SendParameterValueFromDelegate(9, 0.5, true);
  EXPECT_EQ(sink.values.size(), 4u);

  plug.SetUI(nullptr, nullptr);
  plug.SendParameterValueFromDelegate(1, 0.5, true);
  EXPECT_EQ(sink.values.size(), 4u);
}

TEST(IEditorDelegate, ValuesFromOtherThreadsWaitForTheNextIdleTick)
{
  ProbePlugin plug;
  RecordingSink sink;
  plug.SetUI(FakeSurface(), &sink);

  // On the UI thread a value goes straight through.
  plug.SendParameterValueFromAPI(2, 0.4, true);
  ASSERT_EQ(sink.values.size(), 1u);

  // Sends from a second thread are only queued: two values for parameter 1 leave just the newest,
  // and unknown index 7 is dropped.
  std::thread(
      [&]
      {
        plug.SendParameterValueFromAPI(1, 0.1, true);
        plug.SendParameterValueFromAPI(1, 0.2, true); // newest wins
        plug.SendParameterValueFromAPI(0, 2, false);
        plug.SendParameterValueFromAPI(7, 0.3, true); // unknown: ignored
      })
      .join();
  EXPECT_EQ(sink.values.size(), 1u) << "nothing reaches the editor off the UI thread";

  plug.OnIdleTick();
  // The tick delivers the queue in index order, 0 before 1 although 1 was sent first, and the raw
  // value 2 arrives normalised as 1.0.
  const std::vector<std::pair<int, double>> expected = {{2, 0.4}, {0, 1.0}, {1, 0.2}};
  EXPECT_EQ(sink.values, expected);
  EXPECT_EQ(plug.idleTicks, 1);

  plug.OnIdleTick();
  EXPECT_EQ(sink.values.size(), 3u) << "each queued value is delivered once";
  EXPECT_EQ(plug.idleTicks, 2);
}

TEST(IEditorDelegate, UIChangesSetTheParameterTellTheHostAndEchoToControls)
{
  ProbePlugin plug;
  RecordingSink sink;
  plug.SetUI(FakeSurface(), &sink);
  plug.BeginInformHostOfParamChangeFromUI(1);
  plug.SendParameterValueFromUI(1, 0.5);
  plug.EndInformHostOfParamChangeFromUI(1);
  // 0.5 from the UI becomes 65 on parameter 1; it is reported once to OnParamChange and echoed to
  // the sink.
  EXPECT_EQ(plug.GetParam(1)->Value(), 65);
  ASSERT_EQ(plug.changes.size(), 1u);
  EXPECT_EQ(plug.changes[0], std::make_pair(1, 65.0));
  const auto& events = plug.HostEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].mKind, IPlugTest::HostEvent::kBeginGesture);
  EXPECT_EQ(events[1].mKind, IPlugTest::HostEvent::kParamChange);
  EXPECT_DOUBLE_EQ(events[1].mNormalized, 0.5);
  EXPECT_EQ(events[2].mKind, IPlugTest::HostEvent::kEndGesture);
  ASSERT_EQ(sink.values.size(), 1u);
  EXPECT_EQ(sink.values[0].first, 1);

  // An unknown index sets nothing.
  plug.SendParameterValueFromUI(5, 0.5);
  EXPECT_EQ(plug.changes.size(), 1u);
}

TEST(IEditorDelegate, MessagesReachOnMessageAtOnce)
{
  ProbePlugin plug;
  const char path[] = "/tmp/x.fxp";
  plug.SendArbitraryMsgFromUI(101, 0, sizeof path, path);
  plug.SendArbitraryMsgFromUI(1);
  // Both messages reach the probe synchronously, in the order they were sent.
  const std::vector<std::pair<int, int>> expected = {{101, 0 + static_cast<int>(sizeof path)}, {1, -1}};
  EXPECT_EQ(plug.messages, expected);
}

TEST(IEditorDelegate, HostAutomationSetsAnnouncesAndQueuesForTheEditor)
{
  ProbePlugin plug;
  RecordingSink sink;
  plug.SetUI(FakeSurface(), &sink);
  std::thread(
      [&]
      {
        // The scope marks this thread as the processor's audio thread, so the value is applied at
        // once but reaches the editor only on the next idle tick; index 11 is ignored.
        IPlugProcessor::AudioThreadScope scope(plug);
        plug.SetParameterValueFromHost(0, 0.5);
        plug.SetParameterValueFromHost(11, 0.5);
      })
      .join();
  EXPECT_EQ(plug.GetParam(0)->Value(), 1);
  ASSERT_EQ(plug.changes.size(), 1u);
  EXPECT_TRUE(sink.values.empty());
  plug.OnIdleTick();
  ASSERT_EQ(sink.values.size(), 1u);
  EXPECT_EQ(sink.values[0], std::make_pair(0, 0.5));
}
