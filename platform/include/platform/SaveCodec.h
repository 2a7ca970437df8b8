#pragma once
// The save-file compressor. The interface lets another format be dropped in;
// the default is the xz container (with its CRC64 check) through liblzma.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Error.h"

namespace platform {

// The largest save the game will ever decode.
inline constexpr std::size_t kSaveDecodeCap = std::size_t{100} * 1024 * 1024;

class SaveCodec {
 public:
  virtual ~SaveCodec() = default;
  virtual Result<std::string> encode(std::string_view plain) const = 0;
  // Anything that is not exactly one complete, intact stream is InvalidData;
  // output above `outputCap` bytes is TooLarge. Never a partial result.
  virtual Result<std::string> decode(std::string_view packed, std::size_t outputCap) const = 0;
};

std::unique_ptr<SaveCodec> makeXzSaveCodec();

// The codec the game uses (xz).
const SaveCodec& defaultSaveCodec();

}  // namespace platform
