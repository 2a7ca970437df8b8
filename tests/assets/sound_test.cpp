// Sounds are Ogg Vorbis; the looped ones repeat without a click.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "resource_files.h"

namespace {

// Decodes a whole file to mono floats; empty when it cannot be read.
std::vector<float> decode(const std::filesystem::path& path) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return {};
  std::vector<float> mono;
  const int channels = ov_info(&file, -1)->channels;
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    long n = ov_read_float(&file, &pcm, 4096, &section);
    if (n <= 0) break;
    for (long i = 0; i < n; ++i) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += pcm[c][i];
      mono.push_back(sum / channels);
    }
  }
  ov_clear(&file);
  return mono;
}

TEST(Sounds, AllAreOggVorbis) {
  const auto files = asset_test::filesWithExtension(".ogg");
  ASSERT_GE(files.size(), 18u);
  for (const auto& file : files) {
    auto bytes = asset_test::readFile(file);
    ASSERT_TRUE(bytes) << file;
    EXPECT_EQ(bytes->substr(0, 4), "OggS") << file;
    EXPECT_NE(bytes->find("\x01vorbis"), std::string::npos) << file;
  }
}

class LoopedSound : public testing::TestWithParam<const char*> {};

TEST_P(LoopedSound, JoinsWithoutAClick) {
  const auto samples = decode(asset_test::resourceDir() / "audio" / GetParam());
  ASSERT_GT(samples.size(), 44100u) << GetParam();
  std::vector<float> steps;
  for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::fabs(samples[i] - samples[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
  const float loud = steps[steps.size() * 999 / 1000];
  const float seam = std::fabs(samples.front() - samples.back());
  EXPECT_LE(seam, loud * 1.5f) << GetParam() << ": the end does not meet the start";
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopedSound,
                         testing::Values("engine.ogg", "engine-monster.ogg", "engine-rallycar.ogg",
                                         "engine-hovercraft.ogg", "engine-diesel.ogg", "engine-diesel-turbo.ogg",
                                         "turbo.ogg", "supercharger.ogg", "engine-muscle.ogg", "engine-roar.ogg",
                                         "bgmusic00.ogg",
                                         "bgmusic01.ogg", "bgmusic-halloween.ogg", "bgmusic-neon.ogg",
                                         "static-noise.ogg"));

// The neon road thumps on the music's beat, counted at 128 per minute from
// the first sample: the loop must be whole bars of that tempo with a beat
// right at its start.
TEST(Sounds, NeonMusicIsWholeBarsAt128PerMinuteFromItsFirstSample) {
  const auto samples = decode(asset_test::resourceDir() / "audio" / "bgmusic-neon.ogg");
  const double bar = 4.0 * 60.0 / 128.0 * 44100.0;  // 82687.5 samples
  const double bars = static_cast<double>(samples.size()) / bar;
  EXPECT_NEAR(bars, std::round(bars), 1e-9) << samples.size() << " samples";
  EXPECT_GE(bars, 4.0);
  // The loudest 20 ms of the first beat lie at its very start.
  auto energy = [&](std::size_t from) {
    double e = 0;
    for (std::size_t i = from; i < from + 882; ++i) e += samples[i] * samples[i];
    return e;
  };
  const double atBeat = energy(0);
  for (std::size_t from = 2646; from + 882 < static_cast<std::size_t>(bar / 4); from += 882)
    EXPECT_GT(atBeat, energy(from)) << "sample " << from;
}

// The electric car's, the hot rod's, the trophy truck's and the big monster's.
INSTANTIATE_TEST_SUITE_P(RoofCageLoops, LoopedSound,
                         testing::Values("engine-electric.ogg", "turbo-electric3.ogg", "engine-hotrod.ogg",
                                         "engine-trophy.ogg", "engine-bigmonster.ogg"));

// A siren sounds as long as the vehicle keeps its siren on.
TEST(Sounds, SirensLastAsLongAsTheirTimers) {
  const std::pair<const char*, double> sirens[] = {{"ambulance-siren.ogg", 5.0}, {"police-siren.ogg", 2.85}};
  for (const auto& [file, seconds] : sirens) {
    const auto samples = decode(asset_test::resourceDir() / "audio" / file);
    EXPECT_NEAR(static_cast<double>(samples.size()) / 44100.0, seconds, 0.005) << file;
  }
}

// The tourist bus's, the ambulance's and the police car's.
INSTANTIATE_TEST_SUITE_P(CrewLoops, LoopedSound,
                         testing::Values("engine-ambulance5.ogg", "engine-police.ogg", "police-siren.ogg",
                                         "tire-squeal.ogg"));

// The hippie van's engine, played as two loops from rate 0.5 to 2.0.
INSTANTIATE_TEST_SUITE_P(HippieVanLoops, LoopedSound, testing::Values("engine-hippievan.ogg"));

// The mini bike's idle and running loops.
INSTANTIATE_TEST_SUITE_P(MiniBikeLoops, LoopedSound,
                         testing::Values("minibike_idle.ogg", "minibike_running.ogg"));

// The moon lander's wheel motors and thrusters.
INSTANTIATE_TEST_SUITE_P(MoonLanderLoops, LoopedSound, testing::Values("engine-moonlander2.ogg", "thruster.ogg"));

// The sleigh's reindeer hooves and bells.
INSTANTIATE_TEST_SUITE_P(SleighLoops, LoopedSound, testing::Values("reindeer-running.ogg", "jinglebells.ogg"));

// The train's engine, turbo and overheat loops.
INSTANTIATE_TEST_SUITE_P(TrainLoops, LoopedSound,
                         testing::Values("engine-train.ogg", "engine-train-turbo.ogg", "engine-overheat.ogg"));

}  // namespace
