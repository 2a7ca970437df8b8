// Threads that call in often hold the engine's context as their own: their
// calls must reach the engine open now, whatever engine they last called,
// and a thread that ends gives the context back.
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

#include "AudioTestSupport.h"

namespace audio_test {
namespace {

using CocosDenshion::EffectSourceValues;

// A thread of its own that runs one call at a time, each to its end.
class CallerThread {
 public:
  CallerThread() : m_thread([this] { loop(); }) {}
  ~CallerThread() {
    run({});
    m_thread.join();
  }

  // An empty call ends the thread.
  void run(std::function<void()> call) {
    std::unique_lock<std::mutex> lock(m_lock);
    m_call = std::move(call);
    m_quit = !m_call;
    m_pending = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_pending || m_quit; });
  }

 private:
  void loop() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
      m_changed.wait(lock, [this] { return m_pending; });
      if (m_quit) return;
      m_call();
      m_pending = false;
      m_changed.notify_all();
    }
  }

  std::mutex m_lock;
  std::condition_variable m_changed;
  std::function<void()> m_call;
  bool m_pending = false;
  bool m_quit = false;
  std::thread m_thread;
};

class AudioThreadContext : public AudioTest {
 protected:
  // A new loopback engine in place of the current one, as each test starts with.
  void openAnotherEngine() {
    ASSERT_TRUE(AudioTestSeam::useLoopbackDevice(kRate));
    engine = SimpleAudioEngine::sharedEngine();
    ASSERT_TRUE(AudioTestSeam::hasDevice());
  }
};

// A thread that called the ended engine, then calls the new one, whether its
// calls are frequent ones or not.
TEST_F(AudioThreadContext, AnotherThreadsCallsReachTheEngineOpenNow) {
  const std::string file = tone("a440.ogg", 440.0, 0.5);
  CallerThread game;
  game.run([&] {
    const unsigned int id = engine->playEffect(file.c_str(), true, 0.0f, 1.0f);
    engine->setEffectVolumeAndRate(id, 0.5f, 1.5f);
  });

  openAnotherEngine();
  const unsigned int loop = engine->playEffect(file.c_str(), true, 1.0f, 1.0f);
  ASSERT_GT(render(0.3).rms(0.1, 0.3), 0.1);
  game.run([&] { engine->pauseAllEffects(); });
  EXPECT_LT(render(0.2).rms(0.02, 0.2), kSilence);
  game.run([&] {
    engine->setEffectVolumeAndRate(loop, 0.3f, 2.0f);
    engine->resumeAllEffects();
  });
  const EffectSourceValues values = AudioTestSeam::effectSourceValues(loop);
  EXPECT_EQ(values.gain, 0.3f);
  EXPECT_EQ(values.pitch, 2.0f);
  EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 880.0, 8.0);
}

// OpenAL reports a thread that ends holding a context as a leak; a thread
// that called in often gives it back first.
TEST_F(AudioThreadContext, AThreadThatEndsGivesTheContextBack) {
  const std::string file = tone("a440.ogg", 440.0, 0.5);
  const std::filesystem::path errors = folder() / "stderr.txt";
  std::fflush(stderr);
  const int savedErrors = dup(STDERR_FILENO);
  std::FILE* capture = std::fopen(errors.c_str(), "w");
  ASSERT_NE(capture, nullptr);
  dup2(fileno(capture), STDERR_FILENO);
  {
    CallerThread game;
    game.run([&] {
      const unsigned int id = engine->playEffect(file.c_str(), true, 0.0f, 1.0f);
      engine->setEffectVolumeAndRate(id, 0.5f, 1.5f);
      engine->stopEffect(id);
    });
  }
  std::fflush(stderr);
  dup2(savedErrors, STDERR_FILENO);
  close(savedErrors);
  std::fclose(capture);

  std::ifstream in(errors);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("leak"), std::string::npos) << text;
  const unsigned int after = engine->playEffect(file.c_str(), true, 1.0f, 1.0f);
  EXPECT_TRUE(AudioTestSeam::isEffectActive(after));
  EXPECT_NEAR(render(0.3).frequency(0.05, 0.3), 440.0, 4.0);
}

}  // namespace
}  // namespace audio_test
