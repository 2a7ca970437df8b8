#include "audio/AudioValues.h"

#include <atomic>

namespace CocosDenshion::audio {

unsigned int takeEffectId() {
  static std::atomic<unsigned int> next{1};
  for (;;) {
    const unsigned int id = next.fetch_add(1);
    if (id != 0 && id != ~0u) return id;  // skipped once the counter wraps
  }
}

}  // namespace CocosDenshion::audio
