#pragma once
// Effect sounds decoded once per file into OpenAL buffers, keyed by full path.
#include <string>
#include <unordered_map>

namespace CocosDenshion::audio {

class EffectBank {
 public:
  EffectBank() = default;
  ~EffectBank();
  EffectBank(const EffectBank&) = delete;
  EffectBank& operator=(const EffectBank&) = delete;

  // The buffer of this file, loading it on first use; 0 when it cannot be
  // played. A failure is logged once and remembered, so a missing click sound
  // does not re-read the disk (and the log) on every tap.
  unsigned int buffer(const std::string& fullPath);

 private:
  unsigned int load(const std::string& fullPath);
  std::unordered_map<std::string, unsigned int> m_buffers;
};

}  // namespace CocosDenshion::audio
