// Pausing every effect (background, a glitch's static noise) and resuming
// exactly the ones that were paused.
#include "AudioTestSupport.h"

namespace audio_test {
namespace {

class EffectPause : public AudioTest {};

TEST_F(EffectPause, PauseAllThenANewPlayThenResumeAll) {
  const unsigned int engineLoop = engine->playEffect(tone("a440.ogg", 440.0, 0.5).c_str(), true);
  const unsigned int stopped = engine->playEffect(tone("a550.ogg", 550.0, 0.5).c_str(), true);
  engine->stopEffect(stopped);
  EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 440.0, 4.0);

  engine->pauseAllEffects();
  EXPECT_LT(render(0.2).rms(0.02, 0.2), kSilence);
  EXPECT_TRUE(AudioTestSeam::isEffectActive(engineLoop));  // paused, not gone

  // Played while the others are paused: heard at once, and alone.
  const unsigned int noise = engine->playEffect(tone("a660.ogg", 660.0, 0.5).c_str(), true, 0.5f);
  const Signal whilePaused = render(0.3);
  EXPECT_NEAR(whilePaused.frequency(0.05, 0.3), 660.0, 6.0);
  const double noiseLevel = whilePaused.rms(0.05, 0.3);
  EXPECT_GT(noiseLevel, 0.05);

  // The glitch ends: the noise stops by id and the paused loop comes back;
  // the effect stopped before the pause stays stopped.
  engine->stopEffect(noise);
  engine->resumeAllEffects();
  const Signal resumed = render(0.3);
  EXPECT_NEAR(resumed.frequency(0.05, 0.3), 440.0, 4.0);
  EXPECT_FALSE(AudioTestSeam::isEffectActive(stopped));
  EXPECT_FALSE(AudioTestSeam::isEffectActive(noise));
}

// A paused loop keeps its voice: a level and rate given while it waits are
// heard when it comes back. A one-shot that ended by itself takes neither,
// and its voice goes to the next effect with that effect's own level.
TEST_F(EffectPause, APausedLoopTakesLevelAndRateForItsReturn) {
  const unsigned int loop = engine->playEffect(tone("a440.ogg", 440.0, 0.5).c_str(), true, 1.0f, 1.0f);
  const double full = render(0.3).rms(0.1, 0.3);
  ASSERT_GT(full, 0.1);
  engine->pauseAllEffects();
  engine->setEffectVolume(loop, 0.3f);
  engine->setEffectRate(loop, 1.5f);
  EXPECT_LT(render(0.2).rms(0.02, 0.2), kSilence);
  engine->resumeAllEffects();
  const Signal back = render(0.3);
  EXPECT_NEAR(back.rms(0.1, 0.3) / full, 0.3, 0.03);
  EXPECT_NEAR(back.frequency(0.05, 0.3), 660.0, 6.0);
  engine->stopEffect(loop);
  render(0.05);

  const unsigned int shot = engine->playEffect(tone("a550.ogg", 550.0, 0.1).c_str(), false, 1.0f, 1.0f);
  render(0.3);
  engine->setEffectVolume(shot, 0.0f);
  engine->setEffectRate(shot, 2.0f);
  EXPECT_FALSE(AudioTestSeam::isEffectActive(shot));
  const unsigned int next = engine->playEffect(tone("a440.ogg", 440.0, 0.5).c_str(), true, 1.0f, 1.0f);
  const Signal nextSound = render(0.3);
  EXPECT_NEAR(nextSound.rms(0.1, 0.3) / full, 1.0, 0.03);
  EXPECT_NEAR(nextSound.frequency(0.05, 0.3), 440.0, 4.0);
  engine->stopEffect(next);
}

TEST_F(EffectPause, ResumeAllNeverRevivesAStoppedEffect) {
  const unsigned int first = engine->playEffect(tone("a440.ogg", 440.0, 0.5).c_str(), true);
  engine->pauseAllEffects();
  const unsigned int during = engine->playEffect(tone("a660.ogg", 660.0, 0.5).c_str(), true);
  engine->pauseAllEffects();  // a second pause takes the new one too
  engine->stopEffect(first);  // stopped while paused: resume must not revive it
  engine->resumeAllEffects();
  EXPECT_FALSE(AudioTestSeam::isEffectActive(first));
  EXPECT_TRUE(AudioTestSeam::isEffectActive(during));
  EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 660.0, 6.0);

  engine->resumeAllEffects();  // nothing is held: nothing changes
  EXPECT_EQ(AudioTestSeam::activeEffectCount(), 1);
}

TEST_F(EffectPause, OneShotsFinishAfterResumeWithWhatWasLeft) {
  const unsigned int once = engine->playEffect(tone("a440.ogg", 440.0, 0.4).c_str());
  render(0.2);
  engine->pauseAllEffects();
  render(1.0);  // time passes while paused
  EXPECT_TRUE(AudioTestSeam::isEffectActive(once));
  engine->resumeAllEffects();
  const Signal rest = render(0.4);
  EXPECT_GT(rest.rms(0.0, 0.15), 0.1);
  EXPECT_LT(rest.rms(0.25, 0.4), kSilence);
  EXPECT_FALSE(AudioTestSeam::isEffectActive(once));
}

}  // namespace
}  // namespace audio_test
