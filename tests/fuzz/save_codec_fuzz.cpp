// The save file's compressed container: any bytes decode to a document or a
// clean error, and whatever decodes is checked as a save document.
#include <cstdlib>

#include "FuzzSupport.h"
#include "foundation/SaveFile.h"
#include "platform/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::text(data, size);
  const auto plain = platform::defaultSaveCodec().decode(bytes, platform::kSaveDecodeCap);
  if (plain.ok()) SaveFile::isSaveDocument(plain.value());
  // The other way round: every text survives a round trip unchanged.
  const auto packed = platform::defaultSaveCodec().encode(bytes);
  if (!packed.ok()) std::abort();
  const auto back = platform::defaultSaveCodec().decode(packed.value(), platform::kSaveDecodeCap);
  if (!back.ok() || back.value() != bytes) std::abort();
  return 0;
}
