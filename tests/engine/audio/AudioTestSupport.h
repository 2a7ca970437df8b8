#pragma once
// Shared pieces of the audio tests: a loopback engine, tone files in the
// test's own folder, captured log lines and simple signal measurements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "ToneFiles.h"
#include "audio/AudioTestSeam.h"
#include "base/CCCommon.h"
#include "test_home.h"

namespace audio_test {

using CocosDenshion::AudioTestSeam;
using CocosDenshion::SimpleAudioEngine;

constexpr int kRate = 44100;

// Collects log lines from any thread while alive.
class LogLines {
 public:
  LogLines() {
    cocos2d::CCLogSetSink([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(m_lock);
      m_lines.push_back(line);
    });
  }
  ~LogLines() { cocos2d::CCLogSetSink(nullptr); }

  int countContaining(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    }));
  }

 private:
  mutable std::mutex m_lock;
  std::vector<std::string> m_lines;
};

// Interleaved stereo frames from the loopback device.
struct Signal {
  std::vector<float> samples;

  std::size_t frames() const { return samples.size() / 2; }
  float at(std::size_t frame, int channel) const { return samples[frame * 2 + static_cast<std::size_t>(channel)]; }

  // Root mean square of one channel over [from, to) seconds.
  double rms(double from, double to, int channel = 0) const {
    const auto first = std::min(frames(), static_cast<std::size_t>(from * kRate));
    const auto last = std::min(frames(), static_cast<std::size_t>(to * kRate));
    if (last <= first) return 0.0;
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(at(i, channel)) * at(i, channel);
    return std::sqrt(sum / static_cast<double>(last - first));
  }
  double rms() const { return rms(0.0, static_cast<double>(frames()) / kRate); }

  // Frequency from rising crossings, with hysteresis so coding noise around
  // zero does not count.
  double frequency(double from, double to, int channel = 0) const {
    const auto first = static_cast<std::size_t>(from * kRate);
    const auto last = std::min(frames(), static_cast<std::size_t>(to * kRate));
    const double threshold = 0.3 * rms(from, to, channel);
    int crossings = 0;
    bool low = false;
    std::size_t firstCrossing = 0, lastCrossing = 0;
    for (std::size_t i = first; i < last; ++i) {
      const float value = at(i, channel);
      if (value < -threshold) low = true;
      if (low && value > threshold) {
        low = false;
        if (crossings == 0) firstCrossing = i;
        lastCrossing = i;
        ++crossings;
      }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * static_cast<double>(kRate) / static_cast<double>(lastCrossing - firstCrossing);
  }

  // The longest run (in seconds) of 5 ms windows quieter than `floor` within
  // [from, to): a gap in what should be a steady tone.
  double longestQuiet(double from, double to, double floor) const {
    constexpr double kWindow = 0.005;
    double longest = 0.0, current = 0.0;
    for (double t = from; t + kWindow <= to; t += kWindow) {
      if (rms(t, t + kWindow) < floor) {
        current += kWindow;
        longest = std::max(longest, current);
      } else {
        current = 0.0;
      }
    }
    return longest;
  }
};

inline Signal render(double seconds) {
  return Signal{AudioTestSeam::renderLoopback(static_cast<int>(std::lround(seconds * kRate)))};
}

// A sine of amplitude a has an RMS of a / sqrt(2); a centred mono source
// reaches each stereo channel with the pan law's share of it, so the tests
// compare levels with each other instead of with absolute numbers.
constexpr double kSilence = 1e-4;

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test, so tones of the same name never come from another test.
    std::filesystem::path home = veltrax_test::freshHome();
    if (home.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "veltrax-audio-XXXXXX").string();
      ASSERT_NE(mkdtemp(pattern.data()), nullptr);
      home = m_ownHome = pattern;
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    m_folder = home / "sounds" / (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::create_directories(m_folder);
    if (!AudioTestSeam::useLoopbackDevice(kRate)) {
      GTEST_SKIP() << "OpenAL has no loopback device";
    }
    engine = SimpleAudioEngine::sharedEngine();
    ASSERT_TRUE(AudioTestSeam::hasDevice());
  }

  void TearDown() override {
    SimpleAudioEngine::end();
    AudioTestSeam::useDefaultDevice();
    std::error_code ignored;
    if (!m_ownHome.empty()) std::filesystem::remove_all(m_ownHome, ignored);
  }

  // Writes a tone once per name and returns its absolute path.
  std::string tone(const std::string& name, const Tone& spec) {
    const std::filesystem::path path = m_folder / name;
    if (!std::filesystem::exists(path)) {
      EXPECT_TRUE(writeToneOgg(path, spec)) << path;
    }
    return path.string();
  }
  std::string tone(const std::string& name, double frequency, double seconds) {
    Tone spec;
    spec.frequency = frequency;
    spec.seconds = seconds;
    return tone(name, spec);
  }

  const std::filesystem::path& folder() const { return m_folder; }

  SimpleAudioEngine* engine = nullptr;

 private:
  std::filesystem::path m_folder;
  std::filesystem::path m_ownHome;  // made here when the test runs outside ctest
};

}  // namespace audio_test
