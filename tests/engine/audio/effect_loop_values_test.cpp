// What an engine loop's level and rate calls leave in OpenAL: every value
// given reaches its source, whichever way it was given, through pauses,
// stops and voices taken again.
#include <cmath>

#include "AudioTestSupport.h"

namespace audio_test {
namespace {

using CocosDenshion::EffectSourceValues;

class EffectLoopValues : public AudioTest {
 protected:
  void expectSource(unsigned int id, float gain, float pitch) {
    const EffectSourceValues values = AudioTestSeam::effectSourceValues(id);
    ASSERT_TRUE(values.held);
    EXPECT_EQ(values.gain, gain);
    EXPECT_EQ(values.pitch, pitch);
  }
};

// One step of two loops (an engine and a turbo), given by the combined call
// or by the two single ones; each loop's own values, then what OpenAL must hold.
enum class Given { Together, Apart };
struct LoopStep {
  float engineVolume, engineRate, turboVolume, turboRate;
  float engineGain, enginePitch, turboGain, turboPitch;
};
struct LoopValuesCase {
  const char* name;
  Given given;
  std::vector<LoopStep> steps;
};

TEST_F(EffectLoopValues, EveryStepsValuesReachBothSources) {
  const std::string file = tone("a220.ogg", 220.0, 0.5);
  const LoopValuesCase cases[] = {
      {"both change in one step", Given::Together,
       {{0.2f, 1.0f, 0.1f, 0.5f, 0.2f, 1.0f, 0.1f, 0.5f}, {0.3f, 1.5f, 0.15f, 0.7f, 0.3f, 1.5f, 0.15f, 0.7f}}},
      {"only the rate changes", Given::Together,
       {{0.2f, 1.0f, 0.1f, 0.5f, 0.2f, 1.0f, 0.1f, 0.5f}, {0.2f, 1.25f, 0.1f, 0.6f, 0.2f, 1.25f, 0.1f, 0.6f}}},
      {"only the level changes", Given::Together,
       {{0.2f, 1.0f, 0.1f, 0.5f, 0.2f, 1.0f, 0.1f, 0.5f}, {0.4f, 1.0f, 0.05f, 0.5f, 0.4f, 1.0f, 0.05f, 0.5f}}},
      {"one loop changes, the other stays", Given::Together,
       {{0.2f, 1.0f, 0.1f, 0.5f, 0.2f, 1.0f, 0.1f, 0.5f}, {0.2f, 1.0f, 0.12f, 0.55f, 0.2f, 1.0f, 0.12f, 0.55f}}},
      {"out of range and not a number are clamped", Given::Together,
       {{3.0f, 20.0f, -1.0f, 0.0f, 1.0f, 8.0f, 0.0f, 0.05f}, {NAN, NAN, 0.5f, 2.0f, 1.0f, 1.0f, 0.5f, 2.0f}}},
      {"given apart, the same values", Given::Apart,
       {{0.2f, 1.0f, 0.1f, 0.5f, 0.2f, 1.0f, 0.1f, 0.5f}, {0.3f, 1.5f, 0.1f, 0.7f, 0.3f, 1.5f, 0.1f, 0.7f}}},
  };
  for (const LoopValuesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const unsigned int engineLoop = engine->playEffect(file.c_str(), true, 0.0f, 1.0f);
    const unsigned int turboLoop = engine->playEffect(file.c_str(), true, 0.0f, 1.0f);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const LoopStep& s = c.steps[i];
      if (c.given == Given::Together) {
        engine->setEffectVolumeAndRate(engineLoop, s.engineVolume, s.engineRate);
        engine->setEffectVolumeAndRate(turboLoop, s.turboVolume, s.turboRate);
      } else {
        engine->setEffectVolume(engineLoop, s.engineVolume);
        engine->setEffectRate(engineLoop, s.engineRate);
        engine->setEffectVolume(turboLoop, s.turboVolume);
        engine->setEffectRate(turboLoop, s.turboRate);
      }
      expectSource(engineLoop, s.engineGain, s.enginePitch);
      expectSource(turboLoop, s.turboGain, s.turboPitch);
    }
    engine->stopEffect(engineLoop);
    engine->stopEffect(turboLoop);
  }
}

// Values given while paused are there on resume; a stopped loop takes none,
// and the voice's next effect gets every value given to it, also those the
// stopped loop had last.
TEST_F(EffectLoopValues, PauseResumeAndStopInBetween) {
  const std::string file = tone("a220.ogg", 220.0, 0.5);
  const unsigned int loop = engine->playEffect(file.c_str(), true, 0.0f, 1.0f);
  engine->setEffectVolumeAndRate(loop, 0.3f, 1.5f);
  engine->pauseAllEffects();
  engine->setEffectVolumeAndRate(loop, 0.6f, 0.8f);
  expectSource(loop, 0.6f, 0.8f);
  engine->resumeAllEffects();
  expectSource(loop, 0.6f, 0.8f);

  engine->stopEffect(loop);
  engine->setEffectVolumeAndRate(loop, 0.9f, 1.9f);
  EXPECT_FALSE(AudioTestSeam::effectSourceValues(loop).held);

  const unsigned int next = engine->playEffect(file.c_str(), true, 0.0f, 1.0f);
  expectSource(next, 0.0f, 1.0f);
  engine->setEffectVolumeAndRate(next, 0.6f, 0.8f);
  expectSource(next, 0.6f, 0.8f);
}

// What the source holds is what is heard: a level and rate given together
// come out of the mix at once.
TEST_F(EffectLoopValues, ValuesGivenTogetherAreHeard) {
  const std::string file = tone("a440.ogg", 440.0, 0.5);
  const unsigned int loop = engine->playEffect(file.c_str(), true, 1.0f, 1.0f);
  const double full = render(0.3).rms(0.1, 0.3);
  ASSERT_GT(full, 0.1);
  engine->setEffectVolumeAndRate(loop, 0.3f, 2.0f);
  const Signal changed = render(0.3);
  EXPECT_NEAR(changed.rms(0.1, 0.3) / full, 0.3, 0.03);
  EXPECT_NEAR(changed.frequency(0.05, 0.3), 880.0, 8.0);
}

// Loops are not asked whether they play when a voice is picked: a voice
// freed by stopping its loop still goes to the next effect.
TEST_F(EffectLoopValues, VoicesOfStoppedLoopsGoToOneShots) {
  const std::string file = tone("a440.ogg", 440.0, 0.5);
  std::vector<unsigned int> loops;
  for (int i = 0; i < 32; ++i) loops.push_back(engine->playEffect(file.c_str(), true, 0.02f));
  ASSERT_EQ(AudioTestSeam::activeEffectCount(), 32);
  for (std::size_t i = 0; i < loops.size(); i += 2) engine->stopEffect(loops[i]);

  std::vector<unsigned int> shots;
  for (int i = 0; i < 16; ++i) shots.push_back(engine->playEffect(file.c_str(), false, 0.02f));
  for (const unsigned int shot : shots) EXPECT_TRUE(AudioTestSeam::isEffectActive(shot));
  for (std::size_t i = 1; i < loops.size(); i += 2) EXPECT_TRUE(AudioTestSeam::isEffectActive(loops[i]));
  EXPECT_EQ(AudioTestSeam::activeEffectCount(), 32);
}

}  // namespace
}  // namespace audio_test
