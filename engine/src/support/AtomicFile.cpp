#include "support/AtomicFile.h"

#include <string_view>

#include "platform/Files.h"

namespace cocos2d::detail {

// The platform layer owns the one implementation of atomic replacement
// (temporary file, fsync, rename, folder fsync) for everything we persist.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string& error) {
  const platform::Result<void> result =
      platform::writeFileAtomic(path, std::string_view(static_cast<const char*>(data), size));
  if (result) return true;
  error = result.error().message();
  return false;
}

}  // namespace cocos2d::detail
