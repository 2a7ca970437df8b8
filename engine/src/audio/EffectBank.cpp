#include "audio/EffectBank.h"

#include <AL/al.h>

#include <memory>

#include "audio/OggDecoder.h"
#include "base/CCCommon.h"
#include "support/CCFileUtils.h"

namespace CocosDenshion::audio {

EffectBank::~EffectBank() {
  for (const auto& [path, buffer] : m_buffers) {
    if (buffer != 0) alDeleteBuffers(1, &buffer);
  }
}

unsigned int EffectBank::buffer(const std::string& fullPath) {
  if (const auto found = m_buffers.find(fullPath); found != m_buffers.end()) return found->second;
  const unsigned int made = load(fullPath);
  m_buffers.emplace(fullPath, made);
  return made;
}

unsigned int EffectBank::load(const std::string& fullPath) {
  auto* files = cocos2d::CCFileUtils::sharedFileUtils();
  if (!files->isFileExist(fullPath)) {
    cocos2d::CCLog("Sound effect \"%s\" does not exist; it stays silent", fullPath.c_str());
    return 0;
  }
  unsigned long size = 0;
  const std::unique_ptr<unsigned char[]> bytes(
      files->getFileData(fullPath.c_str(), "rb", &size));
  if (!bytes) {
    cocos2d::CCLog("Sound effect \"%s\" cannot be read; it stays silent", fullPath.c_str());
    return 0;
  }
  PcmSound sound;
  std::string error;
  if (!decodeOgg(bytes.get(), size, sound, error)) {
    cocos2d::CCLog("Sound effect \"%s\" cannot be decoded (%s); it stays silent", fullPath.c_str(),
                   error.c_str());
    return 0;
  }
  if (sound.samples.empty()) {
    cocos2d::CCLog("Sound effect \"%s\" holds no sound", fullPath.c_str());
    return 0;
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
               sound.samples.data(), static_cast<ALsizei>(sound.samples.size() * sizeof(std::int16_t)),
               sound.sampleRate);
  if (const ALenum failure = alGetError(); failure != AL_NO_ERROR) {
    cocos2d::CCLog("Sound effect \"%s\" cannot be uploaded (OpenAL error 0x%x)", fullPath.c_str(),
                   static_cast<unsigned>(failure));
    if (buffer != 0 && alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
    return 0;
  }
  return buffer;
}

}  // namespace CocosDenshion::audio
