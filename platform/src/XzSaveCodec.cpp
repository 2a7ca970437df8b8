// The default save codec: one xz stream with a CRC64 check. LZMA2 at the
// fast low-memory preset 1, with the dictionary cut down to what the input
// needs: a few-kB save then takes well under 2 MiB to write and 100 kB to read,
// and compresses as well as at the default preset.
#include <lzma.h>

#include <algorithm>

#include "platform/SaveCodec.h"

namespace platform {
namespace {

constexpr std::uint32_t kPreset = 1;
constexpr std::uint32_t kLargestDictionary = 1u * 1024 * 1024;  // preset 1's own
// Our own files need about 1 MiB to decode; the limit leaves room for a
// stream written with other settings but refuses absurd demands.
constexpr std::uint64_t kDecoderMemoryLimit = 32ull * 1024 * 1024;

std::uint32_t dictionaryFor(std::size_t inputSize) {
  std::uint32_t size = LZMA_DICT_SIZE_MIN;
  while (size < inputSize && size < kLargestDictionary) size *= 2;
  return size;
}

PlatformError decodeError(lzma_ret ret) {
  switch (ret) {
    case LZMA_FORMAT_ERROR: return PlatformError(ErrorCode::InvalidData, "save data is not an xz stream");
    case LZMA_OPTIONS_ERROR: return PlatformError(ErrorCode::InvalidData, "save data uses unsupported xz options");
    case LZMA_DATA_ERROR: return PlatformError(ErrorCode::InvalidData, "save data is damaged");
    case LZMA_BUF_ERROR: return PlatformError(ErrorCode::InvalidData, "save data is cut off");
    case LZMA_NO_CHECK:
    case LZMA_UNSUPPORTED_CHECK:
      return PlatformError(ErrorCode::InvalidData, "save data carries no integrity check we can verify");
    case LZMA_MEMLIMIT_ERROR:
      return PlatformError(ErrorCode::TooLarge, "save data needs more memory to decode than allowed");
    default: return PlatformError(ErrorCode::Fail, "save data could not be decoded (liblzma error " +
                                                       std::to_string(static_cast<int>(ret)) + ")");
  }
}

class Decoder {
 public:
  Decoder() = default;
  ~Decoder() { lzma_end(&stream_); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  lzma_stream* operator->() { return &stream_; }
  lzma_stream* get() { return &stream_; }

 private:
  lzma_stream stream_ = LZMA_STREAM_INIT;
};

class XzSaveCodec final : public SaveCodec {
 public:
  Result<std::string> encode(std::string_view plain) const override {
    lzma_options_lzma options{};
    if (lzma_lzma_preset(&options, kPreset)) return PlatformError(ErrorCode::Fail, "xz preset unavailable");
    options.dict_size = dictionaryFor(plain.size());
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    std::string packed(lzma_stream_buffer_bound(plain.size()), '\0');
    std::size_t used = 0;
    const lzma_ret ret = lzma_stream_buffer_encode(
        const_cast<lzma_filter*>(filters), LZMA_CHECK_CRC64, nullptr,
        reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size(),
        reinterpret_cast<std::uint8_t*>(packed.data()), &used, packed.size());
    if (ret != LZMA_OK) {
      return PlatformError(ErrorCode::Fail, "save data could not be compressed (liblzma error " +
                                                std::to_string(static_cast<int>(ret)) + ")");
    }
    packed.resize(used);
    return packed;
  }

  Result<std::string> decode(std::string_view packed, std::size_t outputCap) const override {
    Decoder decoder;
    // No LZMA_CONCATENATED: exactly one stream, and no padding after it.
    const lzma_ret init = lzma_stream_decoder(decoder.get(), kDecoderMemoryLimit,
                                              LZMA_TELL_NO_CHECK | LZMA_TELL_UNSUPPORTED_CHECK);
    if (init != LZMA_OK) return decodeError(init);

    decoder->next_in = reinterpret_cast<const std::uint8_t*>(packed.data());
    decoder->avail_in = packed.size();

    // One byte beyond the cap: filling it proves the output is too large.
    const std::size_t limit = outputCap == SIZE_MAX ? outputCap : outputCap + 1;
    std::string plain;
    std::size_t produced = 0;
    for (;;) {
      if (produced == plain.size()) {
        if (plain.size() >= limit) {
          return PlatformError(ErrorCode::TooLarge, "save data expands beyond " +
                                                        std::to_string(outputCap) + " bytes");
        }
        const std::size_t wanted = std::max<std::size_t>(plain.size() * 2, std::max<std::size_t>(packed.size() * 4, 4096));
        plain.resize(std::min(wanted, limit));
      }
      decoder->next_out = reinterpret_cast<std::uint8_t*>(plain.data()) + produced;
      decoder->avail_out = plain.size() - produced;
      const lzma_ret ret = lzma_code(decoder.get(), LZMA_FINISH);
      produced = plain.size() - decoder->avail_out;
      if (ret == LZMA_OK) continue;
      if (ret != LZMA_STREAM_END) return decodeError(ret);
      break;
    }
    if (produced > outputCap) {
      return PlatformError(ErrorCode::TooLarge, "save data expands beyond " + std::to_string(outputCap) + " bytes");
    }
    if (decoder->avail_in != 0) {
      return PlatformError(ErrorCode::InvalidData, "save data has bytes after its end");
    }
    plain.resize(produced);
    return plain;
  }
};

}  // namespace

std::unique_ptr<SaveCodec> makeXzSaveCodec() { return std::make_unique<XzSaveCodec>(); }

const SaveCodec& defaultSaveCodec() {
  static const XzSaveCodec codec;
  return codec;
}

}  // namespace platform
