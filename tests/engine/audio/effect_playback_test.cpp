// What an effect sounds like: its level, its rate, looping, and placement.
#include <chrono>
#include <thread>

#include "AudioTestSupport.h"

namespace audio_test {
namespace {

class EffectPlayback : public AudioTest {};

struct VolumeCase {
  float volume;
  double expectedRatio;  // to the level at volume 1
};

TEST_F(EffectPlayback, LevelFollowsTheVolumeGivenAtPlay) {
  const std::string file = tone("a440.ogg", 440.0, 0.5);
  auto levelAt = [&](float volume) {
    const unsigned int id = engine->playEffect(file.c_str(), true, volume, 1.0f);
    const double level = render(0.4).rms(0.1, 0.4);
    engine->stopEffect(id);
    render(0.05);
    return level;
  };
  const double full = levelAt(1.0f);
  ASSERT_GT(full, 0.1);

  const VolumeCase cases[] = {{0.5f, 0.5}, {0.25f, 0.25}, {0.0f, 0.0}, {3.0f, 1.0}, {-1.0f, 0.0}, {NAN, 1.0}};
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_NEAR(levelAt(c.volume) / full, c.expectedRatio, 0.03);
  }
}

TEST_F(EffectPlayback, LevelFollowsVolumeChangesWhilePlaying) {
  const std::string file = tone("a440.ogg", 440.0, 0.5);
  const unsigned int id = engine->playEffect(file.c_str(), true, 0.0f, 1.0f);
  EXPECT_LT(render(0.2).rms(0.05, 0.2), kSilence);  // looped engine sounds start silent

  engine->setEffectVolume(id, 1.0f);
  const double full = render(0.3).rms(0.1, 0.3);
  ASSERT_GT(full, 0.1);
  engine->setEffectVolume(id, 0.3f);
  EXPECT_NEAR(render(0.3).rms(0.1, 0.3) / full, 0.3, 0.03);
  engine->setEffectVolume(id, 7.0f);  // clamped to full
  EXPECT_NEAR(render(0.3).rms(0.1, 0.3) / full, 1.0, 0.03);
}

// Levels and rates given again unchanged are not sent again; a voice that
// a new effect takes must still hear every level and rate given to it, even
// those the voice's last effect had.
TEST_F(EffectPlayback, AVoiceTakenAgainFollowsItsNewEffectsLevelAndRate) {
  const std::string file = tone("a440.ogg", 440.0, 0.5);
  const unsigned int first = engine->playEffect(file.c_str(), true, 0.0f, 1.0f);
  engine->setEffectVolume(first, 1.0f);
  engine->setEffectRate(first, 2.0f);
  engine->setEffectVolume(first, 1.0f);
  engine->setEffectRate(first, 2.0f);
  const Signal firstSound = render(0.3);
  const double full = firstSound.rms(0.1, 0.3);
  ASSERT_GT(full, 0.1);
  EXPECT_NEAR(firstSound.frequency(0.05, 0.3), 880.0, 8.0);
  engine->stopEffect(first);
  render(0.05);

  const unsigned int second = engine->playEffect(file.c_str(), true, 0.0f, 1.0f);
  EXPECT_LT(render(0.2).rms(0.05, 0.2), kSilence);
  engine->setEffectVolume(second, 1.0f);
  engine->setEffectRate(second, 2.0f);
  const Signal secondSound = render(0.3);
  EXPECT_NEAR(secondSound.rms(0.1, 0.3) / full, 1.0, 0.03);
  EXPECT_NEAR(secondSound.frequency(0.05, 0.3), 880.0, 8.0);
  engine->setEffectVolume(second, 0.3f);
  engine->setEffectVolume(second, 0.3f);
  EXPECT_NEAR(render(0.3).rms(0.1, 0.3) / full, 0.3, 0.03);
}

struct RateCase {
  float rate;
  double expectedHz;
};

TEST_F(EffectPlayback, RateScalesTheFrequency) {
  const std::string file = tone("a440.ogg", 440.0, 2.0);
  const RateCase cases[] = {{1.0f, 440.0}, {2.0f, 880.0}, {0.5f, 220.0}, {20.0f, 3520.0}, {NAN, 440.0}};
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.rate);
    const unsigned int id = engine->playEffect(file.c_str(), true, 1.0f, c.rate);
    EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), c.expectedHz, c.expectedHz * 0.01);
    engine->stopEffect(id);
  }
}

TEST_F(EffectPlayback, RateChangesWhilePlaying) {
  const std::string file = tone("a440.ogg", 440.0, 0.5);
  const unsigned int id = engine->playEffect(file.c_str(), true, 1.0f, 1.0f);
  EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 440.0, 4.0);
  engine->setEffectRate(id, 2.0f);
  EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 880.0, 8.0);
  engine->setEffectRate(id, 0.0f);  // clamped to the slowest rate, never an OpenAL error
  EXPECT_NEAR(render(1.0).frequency(0.2, 1.0), 440.0 * 0.05, 1.0);
}

TEST_F(EffectPlayback, LoopingEffectPlaysPastItsEndUntilStopped) {
  const std::string file = tone("short.ogg", 440.0, 0.2);
  const unsigned int loop = engine->playEffect(file.c_str(), true);
  const unsigned int once = engine->playEffect(tone("short660.ogg", 660.0, 0.2).c_str(), false);

  const Signal longRun = render(1.0);
  EXPECT_FALSE(AudioTestSeam::isEffectActive(once));
  EXPECT_TRUE(AudioTestSeam::isEffectActive(loop));
  EXPECT_GT(longRun.rms(0.8, 1.0), 0.1);
  EXPECT_NEAR(longRun.frequency(0.5, 1.0), 440.0, 4.0);  // only the loop is left
  EXPECT_LT(longRun.longestQuiet(0.0, 1.0, 0.05), 0.006);  // and it wraps without a gap

  engine->stopEffect(loop);
  EXPECT_FALSE(AudioTestSeam::isEffectActive(loop));
  EXPECT_LT(render(0.2).rms(0.02, 0.2), kSilence);
}

TEST_F(EffectPlayback, MonoIsCentredAndStereoKeepsItsChannels) {
  const unsigned int mono = engine->playEffect(tone("mono.ogg", 440.0, 1.0).c_str(), true);
  const Signal centred = render(0.3);
  EXPECT_GT(centred.rms(0.05, 0.3, 0), 0.1);
  EXPECT_NEAR(centred.rms(0.05, 0.3, 0), centred.rms(0.05, 0.3, 1), 0.005);
  engine->stopEffect(mono);

  Tone stereo;
  stereo.channels = 2;
  stereo.frequency = 440.0;
  stereo.rightFrequency = 660.0;
  engine->playEffect(tone("stereo.ogg", stereo).c_str(), true);
  const Signal split = render(0.3);
  EXPECT_NEAR(split.frequency(0.05, 0.3, 0), 440.0, 4.0);
  EXPECT_NEAR(split.frequency(0.05, 0.3, 1), 660.0, 6.0);
  EXPECT_NEAR(split.rms(0.05, 0.3, 0), split.rms(0.05, 0.3, 1), 0.02);
}

TEST_F(EffectPlayback, AFileIsDecodedOnceAndKnownByItsFullPath) {
  const std::string file = tone("a440.ogg", 440.0, 0.5);
  setenv("VELTRAX_RESOURCES", folder().c_str(), 1);
  engine->preloadEffect("a440.ogg");  // resolved against the resource folder
  std::filesystem::remove(file);      // from now on only the decoded copy exists

  for (int round = 0; round < 2; ++round) {
    const unsigned int id = engine->playEffect(file.c_str(), true);
    EXPECT_TRUE(AudioTestSeam::isEffectActive(id));
    EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 440.0, 4.0);
    engine->stopEffect(id);
  }
}

// The preload reads the file and leaves the decoding to a worker: once it
// has run, the file is not needed again and a play decodes nothing.
TEST_F(EffectPlayback, PreloadedEffectsAreDecodedBesideTheCaller) {
  const double pitches[] = {330.0, 440.0, 550.0};
  std::vector<std::string> files;
  for (const double pitch : pitches) files.push_back(tone(std::to_string(int(pitch)) + ".ogg", pitch, 0.5));
  for (const std::string& file : files) engine->preloadEffect(file.c_str());
  for (const std::string& file : files) std::filesystem::remove(file);

  for (int wait = 0; wait < 500 && AudioTestSeam::effectsDecodedByPreloader() < 3; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(AudioTestSeam::effectsDecodedByPreloader(), 3);
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    const unsigned int id = engine->playEffect(files[i].c_str(), true);
    EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), pitches[i], 4.0);
    engine->stopEffect(id);
    render(0.05);
  }
  EXPECT_EQ(AudioTestSeam::effectsDecodedByPreloader(), 3);
}

// Plays right after their preloads, last first: each waits for its own
// decoding or does it, and every file sounds as it should.
TEST_F(EffectPlayback, APlayRightAfterItsPreloadGetsThatSound) {
  std::vector<std::pair<std::string, double>> files;
  for (int i = 0; i < 8; ++i) {
    const double pitch = 300.0 + 50.0 * i;
    files.emplace_back(tone("p" + std::to_string(i) + ".ogg", pitch, 0.4), pitch);
  }
  for (const auto& [file, pitch] : files) engine->preloadEffect(file.c_str());
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    SCOPED_TRACE(it->first);
    const unsigned int id = engine->playEffect(it->first.c_str(), true);
    EXPECT_TRUE(AudioTestSeam::isEffectActive(id));
    EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), it->second, 5.0);
    engine->stopEffect(id);
    render(0.05);
  }
}

// Ending the engine with preloads still queued neither hangs nor leaves the
// worker storing into a closed engine; the next engine starts afresh.
TEST_F(EffectPlayback, EndingWithPreloadsQueuedIsClean) {
  std::vector<std::string> files;
  for (int i = 0; i < 6; ++i) files.push_back(tone("q" + std::to_string(i) + ".ogg", 440.0, 2.0));
  for (const std::string& file : files) engine->preloadEffect(file.c_str());
  ASSERT_TRUE(AudioTestSeam::useLoopbackDevice(kRate));  // ends the engine mid-preload
  engine = SimpleAudioEngine::sharedEngine();
  const unsigned int id = engine->playEffect(files.front().c_str(), true);
  EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 440.0, 4.0);
  engine->stopEffect(id);
}

}  // namespace
}  // namespace audio_test
