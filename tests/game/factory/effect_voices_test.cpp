// The three effect voices shared by the sandbag stacks and the log rows:
// they take turns, and the voice whose turn it is stops before it plays.
#include <gtest/gtest.h>

#include "factory_support.h"
#include "objects/EffectVoices.h"

using CocosDenshion::AudioCallKind;
using factory_test::FactoryWorld;

namespace {

class EffectVoicesTest : public FactoryWorld {};

TEST_F(EffectVoicesTest, VoicesTakeTurnsAndTheReusedOneStopsFirst) {
  EffectVoices voices({0.6f, 0.7f, 0.5f});
  EXPECT_EQ(voices.nextVoice(), 1);
  const int used[] = {voices.play("audio/log-hit.ogg", 1.0f), voices.play("audio/log-hit.ogg", 0.9f),
                      voices.play("audio/log-hit.ogg", 1.1f)};
  EXPECT_EQ(used[0], 1);
  EXPECT_EQ(used[1], 2);
  EXPECT_EQ(used[2], 3);
  EXPECT_EQ(voices.nextVoice(), 1);
  const unsigned firstId = voices.voice(1);
  ASSERT_NE(firstId, 0u) << "the audio engine handed out no effect id";
  EXPECT_TRUE(calls(AudioCallKind::StopEffect).empty());
  // All three busy: the first is stopped and plays again.
  EXPECT_EQ(voices.play("audio/log-hit.ogg", 1.2f), 1);
  const auto stops = calls(AudioCallKind::StopEffect);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].id, firstId);
  EXPECT_EQ(voices.play("audio/log-hit.ogg", 1.0f), 2);
  const auto played = plays("audio/log-hit.ogg");
  ASSERT_EQ(played.size(), 5u);
  const float volumes[] = {0.6f, 0.7f, 0.5f, 0.6f, 0.7f};
  const float pitches[] = {1.0f, 0.9f, 1.1f, 1.2f, 1.0f};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(played[i].volume, volumes[i]) << i;
    EXPECT_FLOAT_EQ(played[i].rate, pitches[i]) << i;
    EXPECT_FALSE(played[i].loop);
  }
}

}  // namespace
