#pragma once
// Effect sounds decoded once per file into OpenAL buffers, keyed by full path.
//
// Reading and decoding a file is the slow part and needs no OpenAL, so the
// engine does it outside its lock: find() under the lock, decode() without
// it, then store() under the lock again.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/OggDecoder.h"

namespace CocosDenshion::audio {

class EffectBank {
 public:
  EffectBank() = default;
  ~EffectBank();
  EffectBank(const EffectBank&) = delete;
  EffectBank& operator=(const EffectBank&) = delete;

  // The buffer of a file seen before (0: it cannot be played); nothing when new.
  std::optional<unsigned int> find(const std::string& fullPath) const;

  // Reads and decodes a file; logs why and returns nothing when it cannot.
  static std::optional<PcmSound> decode(const std::string& fullPath);
  // The two halves of decode(): reading the file (quick) and decoding its bytes.
  static std::optional<std::vector<unsigned char>> read(const std::string& fullPath);
  static std::optional<PcmSound> decodeBytes(const std::string& fullPath, const std::vector<unsigned char>& bytes);

  // Uploads a decoded sound (or remembers the failure, so a missing click
  // sound does not re-read the disk and the log on every tap). When another
  // caller stored the file first, theirs is kept. Returns the buffer or 0.
  unsigned int store(const std::string& fullPath, const std::optional<PcmSound>& sound);

 private:
  std::unordered_map<std::string, unsigned int> m_buffers;
};

}  // namespace CocosDenshion::audio
