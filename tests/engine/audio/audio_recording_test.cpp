// The call record later tests use to check what the game played.
#include "AudioTestSupport.h"

namespace audio_test {
namespace {

using CocosDenshion::AudioCall;
using CocosDenshion::AudioCallKind;

// Clears the record after the base set-up and before recording starts, so the tests can count
// their own calls from index 0.
class AudioRecording : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    AudioTestSeam::clearRecordedCalls();
    AudioTestSeam::startRecording();
  }
  void TearDown() override {
    AudioTestSeam::stopRecording();
    AudioTest::TearDown();
  }
};

TEST_F(AudioRecording, RecordsEveryCallWithItsArgumentsAndId) {
  engine->preloadEffect("audio/crash02.ogg");
  const unsigned int id = engine->playEffect("audio/engine.ogg", true, 0.0f, 1.001f);
  engine->setEffectVolume(id, 0.75f);
  engine->setEffectRate(id, 9.0f);  // recorded as passed, clamped only when played
  engine->stopEffect(id);
  engine->pauseAllEffects();
  engine->resumeAllEffects();
  engine->playBackgroundMusic("audio/bgmusic00.ogg", true);
  engine->setBackgroundMusicVolume(0.6f);
  engine->pauseBackgroundMusic();
  engine->resumeBackgroundMusic();
  engine->stopBackgroundMusic(true);
  // Ending the engine inside the test makes End the last entry. The record is read afterwards, so
  // it has to outlive the engine, and the engine pointer must not be used from here on.
  SimpleAudioEngine::end();

  const std::vector<AudioCall> calls = AudioTestSeam::recordedCalls();
  // Stops the test on a wrong count, since the loop below indexes kinds, which has 13 entries, by
  // the size of calls.
  ASSERT_EQ(calls.size(), 13u);
  // Same order as the calls above. A call added in the middle needs its kind here and shifts the
  // fixed indices checked further down.
  const AudioCallKind kinds[] = {
      AudioCallKind::PreloadEffect,        AudioCallKind::PlayEffect,
      AudioCallKind::SetEffectVolume,      AudioCallKind::SetEffectRate,
      AudioCallKind::StopEffect,           AudioCallKind::PauseAllEffects,
      AudioCallKind::ResumeAllEffects,     AudioCallKind::PlayBackgroundMusic,
      AudioCallKind::SetBackgroundMusicVolume, AudioCallKind::PauseBackgroundMusic,
      AudioCallKind::ResumeBackgroundMusic, AudioCallKind::StopBackgroundMusic,
      AudioCallKind::End};
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].kind, kinds[i]) << i;

  EXPECT_EQ(calls[0].file, "audio/crash02.ogg");
  EXPECT_EQ(calls[1].file, "audio/engine.ogg");
  EXPECT_TRUE(calls[1].loop);
  // Exact float comparison works because the same literal goes in and comes out, with no
  // arithmetic between.
  EXPECT_EQ(calls[1].volume, 0.0f);
  EXPECT_EQ(calls[1].rate, 1.001f);
  EXPECT_EQ(calls[1].id, id);
  EXPECT_EQ(calls[2].id, id);
  EXPECT_EQ(calls[2].volume, 0.75f);
  EXPECT_EQ(calls[3].rate, 9.0f);
  EXPECT_EQ(calls[4].id, id);
  EXPECT_EQ(calls[7].file, "audio/bgmusic00.ogg");
  EXPECT_TRUE(calls[7].loop);
  EXPECT_EQ(calls[8].volume, 0.6f);
  EXPECT_TRUE(calls[11].releaseData);
}

// The combined level-and-rate call is recorded as the two calls it stands for.
TEST_F(AudioRecording, VolumeAndRateTogetherAreRecordedAsTheTwoCalls) {
  const unsigned int id = engine->playEffect("audio/engine.ogg", true, 0.0f, 1.0f);
  engine->setEffectVolume(id, 0.4f);
  engine->setEffectRate(id, 9.0f);
  // Holds three entries: the play, the volume and the rate. Clearing next leaves the second list
  // with just what the combined call records.
  const std::vector<AudioCall> apart = AudioTestSeam::recordedCalls();
  AudioTestSeam::clearRecordedCalls();
  engine->setEffectVolumeAndRate(id, 0.4f, 9.0f);
  const std::vector<AudioCall> together = AudioTestSeam::recordedCalls();

  ASSERT_EQ(apart.size(), 3u);
  ASSERT_EQ(together.size(), 2u);
  for (std::size_t i = 0; i < together.size(); ++i) {
    SCOPED_TRACE(i);
    // Skips the play at the front of apart: together[0] is compared with apart[1], together[1]
    // with apart[2].
    const AudioCall& expected = apart[i + 1];
    EXPECT_EQ(together[i].kind, expected.kind);
    EXPECT_EQ(together[i].id, expected.id);
    // Both entries are compared in fields their call does not set too, so the combined call must
    // leave the same values there as the single ones.
    EXPECT_EQ(together[i].volume, expected.volume);
    EXPECT_EQ(together[i].rate, expected.rate);
    EXPECT_EQ(together[i].file, expected.file);
    EXPECT_EQ(together[i].loop, expected.loop);
  }
  // The loop only shows that both ways agree; these two lines pin the order, volume before rate.
  EXPECT_EQ(together[0].kind, AudioCallKind::SetEffectVolume);
  EXPECT_EQ(together[1].kind, AudioCallKind::SetEffectRate);
}

// SetUp has already switched recording on, so the test switches it off first. The later count of
// one also shows that the click played meanwhile is not added once recording resumes.
TEST_F(AudioRecording, RecordsNothingWhenOffAndKeepsTheDefaults) {
  AudioTestSeam::stopRecording();
  engine->playEffect("audio/click.ogg");
  EXPECT_TRUE(AudioTestSeam::recordedCalls().empty());

  AudioTestSeam::startRecording();
  // Passes just the file, so the entry must show the default arguments: no loop, volume 1 and rate
  // 1.
  const unsigned int id = engine->playEffect("audio/click.ogg");
  const std::vector<AudioCall> calls = AudioTestSeam::recordedCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].loop);
  EXPECT_EQ(calls[0].volume, 1.0f);
  EXPECT_EQ(calls[0].rate, 1.0f);
  EXPECT_EQ(calls[0].id, id);
}

}  // namespace
}  // namespace audio_test
