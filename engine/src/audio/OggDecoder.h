#pragma once
// OGG Vorbis decoding to 16-bit interleaved PCM (libvorbisfile).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CocosDenshion::audio {

struct PcmSound {
  int channels = 0;
  int sampleRate = 0;
  std::vector<std::int16_t> samples;  // interleaved

  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Decodes a whole file held in memory. On failure returns false with a reason.
bool decodeOgg(const unsigned char* data, std::size_t size, PcmSound& out, std::string& error);

// A file decoded piece by piece, for music.
class OggStream {
 public:
  static std::unique_ptr<OggStream> open(const std::string& path, std::string& error);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  int channels() const { return m_channels; }
  int sampleRate() const { return m_sampleRate; }

  // Fills up to maxFrames frames into out (channels() samples a frame). When
  // looping, the end of the file seeks back to its start inside the same call,
  // so the loop has no gap. Returns the frames written; fewer than asked means
  // the end of the file (not looping) or a broken file.
  std::size_t read(std::int16_t* out, std::size_t maxFrames, bool loop);
  bool rewind();

 private:
  OggStream();
  struct File;
  std::unique_ptr<File> m_file;
  int m_channels = 0;
  int m_sampleRate = 0;
  bool m_broken = false;
};

}  // namespace CocosDenshion::audio
