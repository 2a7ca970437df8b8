/*
 * Turns effect files into OpenAL buffers and remembers the outcome by path, with 0 for a file that
 * cannot be played. read() and decodeBytes() are static and leave the map alone, so they can run
 * without the engine's lock; find() and store() use the map and need it.
 */
#include "audio/EffectBank.h"

#include <AL/al.h>

#include <memory>

#include "base/CCCommon.h"
#include "support/CCFileUtils.h"

namespace CocosDenshion::audio {

// The context must still be current, and the sources must have let go of the buffers: OpenAL
// refuses to delete one that is attached.
EffectBank::~EffectBank() {
  for (const auto& [path, buffer] : m_buffers) {
    if (buffer != 0) alDeleteBuffers(1, &buffer);
  }
}

std::optional<unsigned int> EffectBank::find(const std::string& fullPath) const {
  if (const auto found = m_buffers.find(fullPath); found != m_buffers.end()) return found->second;
  return std::nullopt;
}

std::optional<PcmSound> EffectBank::decode(const std::string& fullPath) {
  const std::optional<std::vector<unsigned char>> bytes = read(fullPath);
  if (!bytes) return std::nullopt;
  return decodeBytes(fullPath, *bytes);
}

std::optional<std::vector<unsigned char>> EffectBank::read(const std::string& fullPath) {
  auto* files = cocos2d::CCFileUtils::sharedFileUtils();
  if (!files->isFileExist(fullPath)) {
    cocos2d::CCLog("Sound effect \"%s\" does not exist; it stays silent", fullPath.c_str());
    return std::nullopt;
  }
  unsigned long size = 0;
  const std::unique_ptr<unsigned char[]> data(files->getFileData(fullPath.c_str(), "rb", &size));
  if (!data) {
    cocos2d::CCLog("Sound effect \"%s\" cannot be read; it stays silent", fullPath.c_str());
    return std::nullopt;
  }
  return std::vector<unsigned char>(data.get(), data.get() + size);
}

std::optional<PcmSound> EffectBank::decodeBytes(const std::string& fullPath, const std::vector<unsigned char>& bytes) {
  PcmSound sound;
  std::string error;
  if (!decodeOgg(bytes.data(), bytes.size(), sound, error)) {
    cocos2d::CCLog("Sound effect \"%s\" cannot be decoded (%s); it stays silent", fullPath.c_str(),
                   error.c_str());
    return std::nullopt;
  }
  if (sound.samples.empty()) {
    cocos2d::CCLog("Sound effect \"%s\" holds no sound", fullPath.c_str());
    return std::nullopt;
  }
  return sound;
}

// An empty sound is recorded as 0, so find() answers for that path from then on and the file is
// not tried again.
unsigned int EffectBank::store(const std::string& fullPath, const std::optional<PcmSound>& sound) {
  if (const auto known = find(fullPath)) return *known;
  ALuint buffer = 0;
  if (sound) {
    // Clears any older error, so the check below reports on this upload alone.
    alGetError();
    alGenBuffers(1, &buffer);
    // The size is in bytes: 88200 samples of 16 bits make 176400.
    alBufferData(buffer, sound->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                 sound->samples.data(),
                 static_cast<ALsizei>(sound->samples.size() * sizeof(std::int16_t)), sound->sampleRate);
    if (const ALenum failure = alGetError(); failure != AL_NO_ERROR) {
      cocos2d::CCLog("Sound effect \"%s\" cannot be uploaded (OpenAL error 0x%x)", fullPath.c_str(),
                     static_cast<unsigned>(failure));
      if (buffer != 0 && alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
      buffer = 0;
    }
  }
  m_buffers.emplace(fullPath, buffer);
  return buffer;
}

}  // namespace CocosDenshion::audio
