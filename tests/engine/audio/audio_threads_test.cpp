// The game thread, lifecycle callbacks and the music thread call in at once.
#include <atomic>
#include <set>
#include <thread>

#include "AudioTestSupport.h"

namespace audio_test {
namespace {

class AudioThreads : public AudioTest {};

// Two game threads and a lifecycle thread call one engine while the test thread renders.
// Afterwards the ids must be unique, the voice limit kept, and a new sound audible.
TEST_F(AudioThreads, CallsFromSeveralThreadsAtOnceAreSafe) {
  const std::string effect = tone("a440.ogg", 440.0, 0.2);
  const std::string music = tone("music.ogg", 330.0, 1.0);
  // Holds the threads at the start until all three exist, so that their calls overlap.
  std::atomic<bool> go{false};
  std::vector<unsigned int> idsA, idsB;

  auto gameThread = [&](std::vector<unsigned int>& ids, int salt) {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < 400; ++i) {
      const unsigned int id = engine->playEffect(effect.c_str(), i % 3 == 0, 0.1f, 1.0f + 0.001f * salt);
      ids.push_back(id);
      engine->setEffectVolume(id, 0.05f * static_cast<float>(i % 10));
      engine->setEffectRate(id, 0.5f + 0.01f * static_cast<float>(i % 100));
      // Picks an id from about halfway back: at i = 10 the list holds 11 ids and ids[5] is
      // stopped. That effect may already have ended.
      if (i % 2 == 0) engine->stopEffect(ids[ids.size() / 2]);
    }
  };
  auto lifecycleThread = [&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < 200; ++i) {
      engine->pauseAllEffects();
      engine->pauseBackgroundMusic();
      if (i % 20 == 0) engine->playBackgroundMusic(music.c_str(), true);
      // Stops with release at 0, 60, 120 and 180, without it at 30, 90 and 150.
      if (i % 30 == 0) engine->stopBackgroundMusic(i % 60 == 0);
      engine->resumeBackgroundMusic();
      engine->resumeAllEffects();
      engine->setBackgroundMusicVolume(0.01f * static_cast<float>(i % 100));
    }
  };

  // Each game thread fills its own list, so the lists need no lock and are read only after the
  // joins.
  std::thread a(gameThread, std::ref(idsA), 1);
  std::thread b(gameThread, std::ref(idsB), 2);
  std::thread c(lifecycleThread);
  go = true;
  for (int i = 0; i < 40; ++i) render(0.02);  // the mixer and the music feeder run meanwhile
  a.join();
  b.join();
  c.join();

  std::set<unsigned int> unique(idsA.begin(), idsA.end());
  unique.insert(idsB.begin(), idsB.end());
  // The sizes match only if no id was handed out twice, within a thread or across both.
  EXPECT_EQ(unique.size(), idsA.size() + idsB.size());
  EXPECT_LE(AudioTestSeam::activeEffectCount(), 32);

  // Still in working order afterwards.
  engine->stopBackgroundMusic(true);
  engine->resumeAllEffects();
  // Loops left over from the threads would otherwise mix into the 660 Hz probe and spoil its
  // frequency reading.
  for (const unsigned int id : unique) engine->stopEffect(id);
  render(0.1);
  const unsigned int probe = engine->playEffect(tone("probe.ogg", 660.0, 0.5).c_str(), true);
  EXPECT_TRUE(AudioTestSeam::isEffectActive(probe));
  EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 660.0, 6.0);
}

}  // namespace
}  // namespace audio_test
