// A frame of engine sounds: 32 looping effects whose volume and rate change
// every physics step, with and without mixing the frame on the loopback device.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "ToneFiles.h"
#include "audio/AudioTestSeam.h"

namespace {

using CocosDenshion::AudioTestSeam;
using CocosDenshion::SimpleAudioEngine;

constexpr int kRate = 44100;
constexpr int kLoops = 32;
constexpr int kFrameSamples = kRate / 60;

// 32 looping effects on a loopback engine, with their tone file in a
// temporary folder that goes away with the rig.
class Rig {
 public:
  Rig() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrax-audio-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_folder = pattern;
    const std::string file = (m_folder / "engine.ogg").string();
    audio_test::Tone tone;
    tone.frequency = 110.0;
    tone.seconds = 1.0;
    m_ready = !m_folder.empty() && audio_test::writeToneOgg(file, tone) &&
              AudioTestSeam::useLoopbackDevice(kRate);
    if (!m_ready) return;
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    for (int i = 0; i < kLoops; ++i) m_ids.push_back(engine->playEffect(file.c_str(), true, 0.0f, 1.0f));
  }

  ~Rig() {
    SimpleAudioEngine::end();
    AudioTestSeam::useDefaultDevice();
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }

  bool ready() const { return m_ready; }

  // One physics step: every loop follows a throttle that moves each step.
  void step(int index) {
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    const float throttle = 0.5f + 0.5f * std::sin(static_cast<float>(index) * 0.05f);
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
      engine->setEffectVolume(m_ids[i], throttle * 0.8f);
      engine->setEffectRate(m_ids[i], 0.8f + throttle + 0.01f * static_cast<float>(i));
    }
  }

 private:
  std::filesystem::path m_folder;
  std::vector<unsigned int> m_ids;
  bool m_ready = false;
};

void runFrames(benchmark::State& state, bool mix) {
  Rig rig;
  if (!rig.ready()) {
    state.SkipWithError("no loopback device or tone file");
    return;
  }
  const int stepsPerFrame = static_cast<int>(state.range(0));
  int stepIndex = 0;
  for (auto _ : state) {
    for (int s = 0; s < stepsPerFrame; ++s) rig.step(stepIndex++);
    if (mix) benchmark::DoNotOptimize(AudioTestSeam::renderLoopback(kFrameSamples));
  }
  state.counters["updates/frame"] = 2.0 * kLoops * stepsPerFrame;
}

void BM_LoopUpdatesPerFrame(benchmark::State& state) { runFrames(state, false); }
void BM_LoopUpdatesAndMixPerFrame(benchmark::State& state) { runFrames(state, true); }

BENCHMARK(BM_LoopUpdatesPerFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopUpdatesAndMixPerFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
