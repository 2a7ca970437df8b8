/*
 * Synthesises sine tones and encodes them to an Ogg Vorbis file in chunks of at most 1024 frames.
 * writeToneOgg fills the float buffers that Encoder borrows from libvorbis; wrote then moves
 * finished blocks through analysis into packets, packets into Ogg pages, and pages into the output
 * stream. The header packets go out while the Encoder is constructed, before samples, and finish
 * must come last because it marks the end of the sound and pushes out what is still held back.
 */
#include "ToneFiles.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace audio_test {

namespace {

// Owns the encoder state; vorbis wants its structures torn down in reverse.
class Encoder {
 public:
  Encoder(const Tone& tone, std::ofstream& out) : m_out(out) {
    vorbis_info_init(&m_info);
    // Non-zero means libvorbis refused this rate and channel count; the later structures then stay
    // uninitialised, so the destructor must skip them.
    m_ready = vorbis_encode_init_vbr(&m_info, tone.channels, tone.sampleRate, 0.6f) == 0;
    vorbis_comment_init(&m_comment);
    if (!m_ready) return;
    vorbis_analysis_init(&m_dsp, &m_info);
    vorbis_block_init(&m_dsp, &m_block);
    ogg_stream_init(&m_stream, 1234);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&m_dsp, &m_comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&m_stream, &header);
    ogg_stream_packetin(&m_stream, &comments);
    ogg_stream_packetin(&m_stream, &codebooks);
    // Flushing, unlike pageout, ends the page even when it is not full, so the audio data starts
    // on a fresh page as Ogg Vorbis requires.
    ogg_page page;
    while (ogg_stream_flush(&m_stream, &page) != 0) writePage(page);
  }

  ~Encoder() {
    if (m_ready) {
      ogg_stream_clear(&m_stream);
      vorbis_block_clear(&m_block);
      vorbis_dsp_clear(&m_dsp);
    }
    vorbis_comment_clear(&m_comment);
    vorbis_info_clear(&m_info);
  }

  bool ready() const { return m_ready; }

  float** buffer(int frames) { return vorbis_analysis_buffer(&m_dsp, frames); }

  // frames == 0 marks the end of the sound.
  void wrote(int frames) {
    vorbis_analysis_wrote(&m_dsp, frames);
    // A chunk can complete no block or several, so drain until the encoder wants more samples.
    while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
      vorbis_analysis(&m_block, nullptr);
      vorbis_bitrate_addblock(&m_block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&m_dsp, &packet) != 0) {
        ogg_stream_packetin(&m_stream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&m_stream, &page) != 0) writePage(page);
      }
    }
  }

  void finish() {
    wrote(0);
    ogg_page page;
    while (ogg_stream_flush(&m_stream, &page) != 0) writePage(page);
  }

 private:
  void writePage(const ogg_page& page) {
    m_out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    m_out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  }

  std::ofstream& m_out;
  bool m_ready = false;
  vorbis_info m_info{};
  vorbis_comment m_comment{};
  vorbis_dsp_state m_dsp{};
  vorbis_block m_block{};
  ogg_stream_state m_stream{};
};

}  // namespace

bool writeToneOgg(const std::filesystem::path& path, const Tone& tone) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  Encoder encoder(tone, out);
  if (!encoder.ready()) return false;

  // 0.2 s at 44100 Hz gives 8820 frames: eight full chunks and one of 628. Zero seconds skips the
  // loop and leaves a file without samples.
  const auto total = static_cast<long>(std::lround(tone.seconds * tone.sampleRate));
  const double rightFrequency = tone.rightFrequency > 0.0 ? tone.rightFrequency : tone.frequency;
  constexpr int kChunk = 1024;
  for (long start = 0; start < total; start += kChunk) {
    const int frames = static_cast<int>(std::min<long>(kChunk, total - start));
    float** channels = encoder.buffer(frames);
    for (int i = 0; i < frames; ++i) {
      // Time counts from the start of the tone, not of the chunk, so the wave has no jump at chunk
      // borders.
      const double t = static_cast<double>(start + i) / tone.sampleRate;
      for (int c = 0; c < tone.channels; ++c) {
        const double frequency = c == 1 ? rightFrequency : tone.frequency;
        channels[c][i] = tone.amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * t));
      }
    }
    encoder.wrote(frames);
  }
  encoder.finish();
  // Flush before testing the stream, or a failed write of buffered bytes would go unnoticed.
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace audio_test
