/*
 * Turns Ogg Vorbis data into 16-bit samples in two ways. decodeOgg() collects a whole sound from
 * memory, with a MemoryReader standing in for the file behind libvorbisfile's callbacks. OggStream
 * keeps a file open and delivers a requested number of frames per read, going back to the start
 * itself when looping. Both accept one or two channels, decode on past holes, and stop if the
 * channel count changes midway.
 */
#include "audio/OggDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/CCCommon.h"

namespace CocosDenshion::audio {

namespace {

constexpr int kBytesPerSample = 2;

// position never passes size: reads are cut to what is left and seeks outside the data are
// refused, so size - position cannot wrap around.
struct MemoryReader {
  const unsigned char* data;
  std::size_t size;
  std::size_t position;
};

// Follows fread and hands out whole items only: with 10 bytes left, a request for 5 items of 4
// bytes copies 8 bytes and returns 2.
std::size_t memoryRead(void* out, std::size_t size, std::size_t count, void* source) {
  auto* reader = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  const std::size_t items = std::min(count, (reader->size - reader->position) / size);
  std::memcpy(out, reader->data + reader->position, items * size);
  reader->position += items * size;
  return items;
}

// Follows fseek: a refused seek returns -1 and leaves the position alone. The end itself is a
// valid target, which lets the library measure the data by seeking there and asking for the
// position.
int memorySeek(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<MemoryReader*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(reader->position);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(reader->size);
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(reader->size)) return -1;
  reader->position = static_cast<std::size_t>(target);
  return 0;
}

long memoryTell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->position); }

const char* describe(long code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not an OGG Vorbis file";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "broken Vorbis header";
    case OV_EFAULT: return "decoder fault";
    case OV_EBADLINK: return "broken stream link";
    default: return "undecodable data";
  }
}

// Channel counts OpenAL takes as they are.
bool playableChannels(int channels) { return channels == 1 || channels == 2; }

}  // namespace

// A failure partway leaves the samples decoded so far in out, so callers must go by the return
// value.
bool decodeOgg(const unsigned char* data, std::size_t size, PcmSound& out, std::string& error) {
  MemoryReader reader{data, size, 0};
  // There is no close callback because the memory belongs to the caller.
  const ov_callbacks callbacks{memoryRead, memorySeek, nullptr, memoryTell};
  OggVorbis_File file;
  if (const int opened = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks); opened != 0) {
    error = describe(opened);
    return false;
  }
  const vorbis_info* info = ov_info(&file, -1);
  out.channels = info->channels;
  out.sampleRate = static_cast<int>(info->rate);
  out.samples.clear();
  bool ok = playableChannels(out.channels);
  if (!ok) error = "only mono and stereo sounds are played";

  char chunk[16384];
  while (ok) {
    int link = 0;
    // Asks for little-endian, signed 16-bit samples. The result counts bytes, so a full chunk of
    // 16384 holds 8192 samples.
    const long got = ov_read(&file, chunk, sizeof chunk, 0, kBytesPerSample, 1, &link);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a skipped page; decoding goes on
    if (got < 0) {
      error = describe(got);
      ok = false;
      break;
    }
    // A chained file may change format from one link to the next, so this is checked before the
    // samples join the others.
    if (ov_info(&file, link)->channels != out.channels) {
      error = "channel count changes inside the file";
      ok = false;
      break;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk);
    out.samples.insert(out.samples.end(), samples, samples + got / kBytesPerSample);
  }
  // Reached on every path after a successful open, including a refused channel count.
  ov_clear(&file);
  return ok;
}

// opened tells the destructor whether vorbis holds anything to clear.
struct OggStream::File {
  OggVorbis_File vorbis{};
  bool opened = false;
};

OggStream::OggStream() : m_file(std::make_unique<File>()) {}

OggStream::~OggStream() {
  if (m_file->opened) ov_clear(&m_file->vorbis);
}

std::unique_ptr<OggStream> OggStream::open(const std::string& path, std::string& error) {
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<OggStream> stream(new OggStream());
  if (const int opened = ov_fopen(path.c_str(), &stream->m_file->vorbis); opened != 0) {
    // A failed open leaves nothing to clear; -1 is fopen's own failure.
    error = opened == -1 ? "cannot open the file" : describe(opened);
    return nullptr;
  }
  stream->m_file->opened = true;
  const vorbis_info* info = ov_info(&stream->m_file->vorbis, -1);
  stream->m_channels = info->channels;
  stream->m_sampleRate = static_cast<int>(info->rate);
  // opened is already set, so returning null here still closes the file through the destructor.
  if (!playableChannels(stream->m_channels)) {
    error = "only mono and stereo music is played";
    return nullptr;
  }
  return stream;
}

// Success also clears m_broken, so a stream that failed partway can be read again from its start.
bool OggStream::rewind() {
  m_broken = ov_pcm_seek(&m_file->vorbis, 0) != 0;
  return !m_broken;
}

// One ov_read call often gives less than asked, so the loop goes on until the request is met. For
// 11025 stereo frames room starts at 44100 bytes; if 4096 arrive, written becomes 1024 and room
// 40004.
std::size_t OggStream::read(std::int16_t* out, std::size_t maxFrames, bool loop) {
  const auto channels = static_cast<std::size_t>(m_channels);
  std::size_t written = 0;
  bool justRewound = false;  // a second end right after a rewind: the file has no sound
  while (written < maxFrames && !m_broken) {
    int link = 0;
    const std::size_t room = (maxFrames - written) * channels * kBytesPerSample;
    const long got = ov_read(&m_file->vorbis, reinterpret_cast<char*>(out + written * channels),
                             static_cast<int>(std::min<std::size_t>(room, 1 << 20)), 0,
                             kBytesPerSample, 1, &link);
    if (got == OV_HOLE) continue;
    if (got < 0) {
      cocos2d::CCLog("Music decoding stopped: %s", describe(got));
      m_broken = true;
      break;
    }
    if (got == 0) {
      if (!loop || justRewound) break;
      if (!rewind()) {
        cocos2d::CCLog("Music cannot loop: seeking back to the start failed");
        break;
      }
      // The frames already written stay, and the rest of the request is filled from the start of
      // the file.
      justRewound = true;
      continue;
    }
    if (ov_info(&m_file->vorbis, link)->channels != m_channels) {
      cocos2d::CCLog("Music decoding stopped: channel count changes inside the file");
      m_broken = true;
      break;
    }
    // Sound has arrived since the last rewind, so a very short track may loop several times in one
    // call.
    justRewound = false;
    written += static_cast<std::size_t>(got) / (channels * kBytesPerSample);
  }
  return written;
}

}  // namespace CocosDenshion::audio
