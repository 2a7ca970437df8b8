// Streamed background music: refills, gapless loops, volume, pause and
// resume, stop, replacement and recovery from an underrun.
#include <chrono>
#include <thread>

#include "AudioTestSupport.h"

namespace audio_test {

namespace {

using CocosDenshion::MusicState;

class Music : public AudioTest {
 protected:
  // 2.5 s is ten quarter-second buffers: far more than the queue holds.
  std::string track() { return tone("track.ogg", 440.0, 2.5); }
};

TEST_F(Music, PlaysAWholeTrackOverManyRefillsThenStops) {
  engine->playBackgroundMusic(track().c_str(), false);
  EXPECT_EQ(AudioTestSeam::musicState(), MusicState::Playing);
  const Signal played = render(3.5);

  EXPECT_GE(AudioTestSeam::musicRefills(), 6u);
  EXPECT_LT(played.longestQuiet(0.0, 2.45, 0.05), 0.006);  // no hole at any refill
  EXPECT_NEAR(played.frequency(0.1, 2.4), 440.0, 2.0);
  EXPECT_LT(played.rms(2.55, 3.5), kSilence);  // it ends with the file
  EXPECT_EQ(AudioTestSeam::musicState(), MusicState::Stopped);
}

TEST_F(Music, LoopsWithoutAGap) {
  engine->playBackgroundMusic(tone("loop.ogg", 440.0, 0.75).c_str(), true);
  const Signal played = render(6.0);  // eight times round
  EXPECT_LT(played.longestQuiet(0.0, 6.0, 0.05), 0.006);
  EXPECT_NEAR(played.rms(5.0, 6.0), played.rms(0.1, 1.0), 0.01);
  EXPECT_NEAR(played.frequency(0.1, 6.0), 440.0, 1.0);
  EXPECT_GE(AudioTestSeam::musicRefills(), 20u);
  EXPECT_EQ(AudioTestSeam::musicState(), MusicState::Playing);
}

TEST_F(Music, FollowsItsVolume) {
  engine->playBackgroundMusic(track().c_str(), true);
  const double full = render(0.4).rms(0.1, 0.4);
  ASSERT_GT(full, 0.1);
  engine->setBackgroundMusicVolume(0.4f);
  EXPECT_NEAR(render(0.4).rms(0.1, 0.4) / full, 0.4, 0.02);
  engine->setBackgroundMusicVolume(0.0f);
  EXPECT_LT(render(0.4).rms(0.1, 0.4), kSilence);

  // The volume belongs to the engine, not the track: the next track keeps it.
  engine->setBackgroundMusicVolume(0.5f);
  engine->playBackgroundMusic(tone("other.ogg", 660.0, 1.0).c_str(), true);
  EXPECT_NEAR(render(0.4).rms(0.1, 0.4) / full, 0.5, 0.02);
}

TEST_F(Music, PausesAndResumesWhereItWas) {
  engine->playBackgroundMusic(track().c_str(), false);
  render(1.0);
  engine->pauseBackgroundMusic();
  EXPECT_EQ(AudioTestSeam::musicState(), MusicState::Paused);
  EXPECT_LT(render(2.0).rms(0.02, 2.0), kSilence);

  engine->resumeBackgroundMusic();
  EXPECT_EQ(AudioTestSeam::musicState(), MusicState::Playing);
  // 1.5 s of the track were left, not 2.5 and not nothing.
  const Signal rest = render(2.5);
  EXPECT_GT(rest.rms(0.0, 1.4), 0.1);
  EXPECT_LT(rest.rms(1.6, 2.5), kSilence);
}

TEST_F(Music, ResumeAfterStopStaysSilent) {
  for (const bool release : {false, true}) {
    SCOPED_TRACE(release);
    engine->playBackgroundMusic(track().c_str(), true);
    render(0.3);
    engine->stopBackgroundMusic(release);
    engine->resumeBackgroundMusic();
    engine->pauseBackgroundMusic();
    engine->resumeBackgroundMusic();
    EXPECT_EQ(AudioTestSeam::musicState(), MusicState::Stopped);
    EXPECT_LT(render(0.5).rms(0.02, 0.5), kSilence);
  }
}

// Whether this process holds the file open (the decoder reads from it).
bool isFileOpen(const std::string& path) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(entry.path(), ignored) == path) return true;
  }
  return false;
}

TEST_F(Music, StoppingWithReleaseClosesTheDecoder) {
  const std::string file = track();
  engine->playBackgroundMusic(file.c_str(), true);
  render(0.5);
  EXPECT_TRUE(isFileOpen(file));
  engine->stopBackgroundMusic(false);
  EXPECT_TRUE(isFileOpen(file));  // kept for the next play of the same track
  engine->stopBackgroundMusic(true);
  render(0.1);  // a feed still holding the decoder lets go
  EXPECT_FALSE(isFileOpen(file));
}

TEST_F(Music, AStoppedTrackPlaysAgainFromItsStart) {
  engine->playBackgroundMusic(track().c_str(), false);
  render(2.0);
  engine->stopBackgroundMusic(false);
  engine->playBackgroundMusic(track().c_str(), false);
  const Signal again = render(3.0);
  EXPECT_GT(again.rms(0.1, 2.4), 0.1);  // the full 2.5 s, not the last half second
  EXPECT_LT(again.rms(2.6, 3.0), kSilence);
}

TEST_F(Music, PlayingReplacesTheCurrentTrack) {
  engine->playBackgroundMusic(track().c_str(), true);
  EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 440.0, 4.0);
  engine->playBackgroundMusic(tone("other.ogg", 660.0, 1.0).c_str(), true);
  const Signal replaced = render(1.5);
  EXPECT_NEAR(replaced.frequency(0.05, 1.5), 660.0, 3.0);
}

TEST_F(Music, RestartsAfterAnUnderrun) {
  engine->playBackgroundMusic(track().c_str(), true);
  render(0.2);
  AudioTestSeam::setMusicFeeding(false);
  const Signal starved = render(1.5);  // the queue holds about a second
  EXPECT_LT(starved.rms(1.2, 1.5), kSilence);
  EXPECT_EQ(AudioTestSeam::musicState(), MusicState::Playing);

  AudioTestSeam::setMusicFeeding(true);
  const Signal recovered = render(1.0);
  EXPECT_GT(recovered.rms(0.1, 1.0), 0.1);
  EXPECT_LT(recovered.longestQuiet(0.1, 1.0, 0.05), 0.006);
}

TEST_F(Music, EffectsAndMusicMixAndPauseSeparately) {
  engine->playBackgroundMusic(track().c_str(), true);
  engine->playEffect(tone("a660.ogg", 660.0, 0.5).c_str(), true);
  engine->pauseAllEffects();
  EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 440.0, 4.0);  // only the music is left
  engine->resumeAllEffects();
  engine->pauseBackgroundMusic();
  EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 660.0, 6.0);  // only the effect is left
}

}  // namespace
}  // namespace audio_test

namespace audio_test {
namespace {

// On a real (here: null) output nobody renders by hand: the engine's own
// thread must keep the queue fed while the device plays in real time.
TEST(MusicOnADevice, TheEnginesThreadKeepsTheQueueFed) {
  const std::filesystem::path folder = veltrax_test::freshHome() / "music-thread";
  std::filesystem::create_directories(folder);
  Tone spec;
  spec.seconds = 0.5;
  const std::string file = (folder / "loop.ogg").string();
  ASSERT_TRUE(writeToneOgg(file, spec));

  AudioTestSeam::useDefaultDevice();
  SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
  ASSERT_TRUE(AudioTestSeam::hasDevice());
  // Two refills need about half a second of playing; allow far more.
  auto waitForRefills = [](unsigned long count) {
    for (int i = 0; i < 200 && AudioTestSeam::musicRefills() < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return AudioTestSeam::musicRefills();
  };
  engine->playBackgroundMusic(file.c_str(), true);
  EXPECT_GE(waitForRefills(2), 2u);
  EXPECT_EQ(AudioTestSeam::musicState(), CocosDenshion::MusicState::Playing);

  // The thread sleeps while the music is paused and wakes on resume.
  engine->pauseBackgroundMusic();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const unsigned long paused = AudioTestSeam::musicRefills();
  engine->resumeBackgroundMusic();
  EXPECT_GE(waitForRefills(paused + 2), paused + 2);
  SimpleAudioEngine::end();
}

}  // namespace
}  // namespace audio_test
