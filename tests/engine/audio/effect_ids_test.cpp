// Effect ids and voices: fresh ids for every play, unknown ids ignored, and
// which voice gives way when all 32 are busy.
#include <climits>
#include <set>

#include "AudioTestSupport.h"

namespace audio_test {
namespace {

class EffectIds : public AudioTest {};

TEST_F(EffectIds, EveryPlayGetsAFreshIdAlsoWhenItFails) {
  const std::string file = tone("a440.ogg", 440.0, 0.3);
  const std::string missing = (folder() / "missing.ogg").string();
  const char* plays[] = {file.c_str(), missing.c_str(), nullptr, file.c_str()};
  std::vector<unsigned int> ids;
  for (int round = 0; round < 10; ++round) {
    for (const char* play : plays) ids.push_back(engine->playEffect(play, round % 2 == 0));
  }
  EXPECT_GE(ids.front(), 1u);
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_GT(ids[i], ids[i - 1]);
  EXPECT_EQ(std::set<unsigned int>(ids.begin(), ids.end()).count(0u), 0u);
  EXPECT_EQ(std::set<unsigned int>(ids.begin(), ids.end()).count(UINT_MAX), 0u);
}

TEST_F(EffectIds, IdsStayUniqueAcrossEngineRestarts) {
  const std::string file = tone("a440.ogg", 440.0, 0.3);
  const unsigned int before = engine->playEffect(file.c_str(), true);
  SimpleAudioEngine::end();
  ASSERT_TRUE(AudioTestSeam::useLoopbackDevice(kRate));
  engine = SimpleAudioEngine::sharedEngine();
  const unsigned int after = engine->playEffect(file.c_str(), true);
  EXPECT_GT(after, before);
  engine->stopEffect(before);  // an id of the old engine names nothing here
  EXPECT_TRUE(AudioTestSeam::isEffectActive(after));
}

TEST_F(EffectIds, UnknownAndFinishedIdsAreIgnored) {
  const std::string file = tone("a440.ogg", 440.0, 0.5);
  const unsigned int finished = engine->playEffect(tone("blip.ogg", 880.0, 0.05).c_str());
  render(0.2);
  ASSERT_FALSE(AudioTestSeam::isEffectActive(finished));

  // The finished effect's voice is free again and may carry the next sound.
  const unsigned int playing = engine->playEffect(file.c_str(), true, 1.0f, 1.0f);
  const double level = render(0.3).rms(0.1, 0.3);
  ASSERT_GT(level, 0.1);

  for (const unsigned int stranger : {0u, UINT_MAX, finished, playing + 1000}) {
    SCOPED_TRACE(stranger);
    engine->stopEffect(stranger);
    engine->setEffectVolume(stranger, 0.0f);
    engine->setEffectRate(stranger, 4.0f);
    const Signal after = render(0.3);
    EXPECT_TRUE(AudioTestSeam::isEffectActive(playing));
    EXPECT_NEAR(after.rms(0.1, 0.3), level, level * 0.02);
    EXPECT_NEAR(after.frequency(0.05, 0.3), 440.0, 4.0);
  }
}

TEST_F(EffectIds, ABusyEngineTakesOverTheOldestOneShot) {
  const std::string file = tone("long.ogg", 440.0, 5.0);
  std::vector<unsigned int> ids;
  for (int i = 0; i < 32; ++i) ids.push_back(engine->playEffect(file.c_str(), i % 2 == 1, 0.02f));
  ASSERT_EQ(AudioTestSeam::activeEffectCount(), 32);

  // Voice 0 holds the oldest one-shot (the odd ones loop).
  const unsigned int newest = engine->playEffect(file.c_str(), false, 0.02f);
  EXPECT_TRUE(AudioTestSeam::isEffectActive(newest));
  EXPECT_FALSE(AudioTestSeam::isEffectActive(ids[0]));
  EXPECT_EQ(AudioTestSeam::activeEffectCount(), 32);

  // Next goes the oldest remaining one-shot, never a loop.
  engine->playEffect(file.c_str(), true, 0.02f);
  EXPECT_FALSE(AudioTestSeam::isEffectActive(ids[2]));
  for (std::size_t i = 1; i < ids.size(); i += 2) EXPECT_TRUE(AudioTestSeam::isEffectActive(ids[i])) << i;
}

// The voice given way to is stopped before it takes the new sound: only the
// new effect is heard from it, at its own level.
TEST_F(EffectIds, AVoiceGivenWayToPlaysOnlyTheNewEffect) {
  const std::string low = tone("long440.ogg", 440.0, 5.0);
  engine->playEffect(low.c_str(), false, 0.0f);  // the oldest one-shot, silent
  for (int i = 1; i < 32; ++i) engine->playEffect(low.c_str(), true, 0.0f);
  ASSERT_EQ(AudioTestSeam::activeEffectCount(), 32);

  const unsigned int high = engine->playEffect(tone("long660.ogg", 660.0, 5.0).c_str(), false, 1.0f);
  EXPECT_TRUE(AudioTestSeam::isEffectActive(high));
  const Signal heard = render(0.3);
  EXPECT_GT(heard.rms(0.05, 0.3), 0.1);
  EXPECT_NEAR(heard.frequency(0.05, 0.3), 660.0, 6.0);
}

TEST_F(EffectIds, WhenEveryVoiceLoopsThePlayIsRefusedAndLoggedOnce) {
  LogLines log;
  const std::string file = tone("a440.ogg", 440.0, 0.3);
  std::vector<unsigned int> loops;
  for (int i = 0; i < 32; ++i) loops.push_back(engine->playEffect(file.c_str(), true, 0.02f));

  const unsigned int refused = engine->playEffect(file.c_str(), false);
  const unsigned int refusedAgain = engine->playEffect(file.c_str(), true);
  EXPECT_GT(refused, loops.back());
  EXPECT_GT(refusedAgain, refused);
  EXPECT_FALSE(AudioTestSeam::isEffectActive(refused));
  EXPECT_FALSE(AudioTestSeam::isEffectActive(refusedAgain));
  for (const unsigned int id : loops) EXPECT_TRUE(AudioTestSeam::isEffectActive(id));
  EXPECT_EQ(log.countContaining("looping"), 1);

  engine->stopEffect(loops[5]);  // a free voice takes the next play again
  EXPECT_TRUE(AudioTestSeam::isEffectActive(engine->playEffect(file.c_str(), false)));
}

}  // namespace
}  // namespace audio_test
