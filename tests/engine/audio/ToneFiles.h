#pragma once
// Test sounds: sine tones encoded to OGG Vorbis at run time.
#include <filesystem>

namespace audio_test {

struct Tone {
  double frequency = 440.0;   // Hz; the right channel of a stereo tone plays rightFrequency
  double rightFrequency = 0.0;
  double seconds = 1.0;
  int sampleRate = 44100;
  int channels = 1;
  float amplitude = 0.5f;
};

// Writes the tone to path; false when encoding or writing fails.
bool writeToneOgg(const std::filesystem::path& path, const Tone& tone);

}  // namespace audio_test
