/*
 * Checks the codec that packs save text into an xz stream and unpacks it under a size limit. Good
 * input must come back unchanged; damaged input must give an InvalidData error, and output above
 * the limit a TooLarge error. liblzma is also called directly to make streams with integrity
 * checks that the codec does not write itself.
 */
#include <gtest/gtest.h>
#include <lzma.h>

#include <random>

#include "platform/SaveCodec.h"

namespace platform {
namespace {

const SaveCodec& codec() { return defaultSaveCodec(); }

std::string sampleSave() {
  std::string json = "{\"coins\":1234,\"cars\":[";
  for (int i = 0; i < 200; ++i) json += "{\"id\":" + std::to_string(i) + ",\"level\":" + std::to_string(i % 7) + "},";
  // The empty object follows the last comma, which keeps the text valid JSON.
  json += "{}]}";
  return json;
}

std::string packedSample() { return codec().encode(sampleSave()).value(); }

TEST(XzSaveCodecTest, RoundTripsEmptySmallAndLargeTexts) {
  // The fixed seed gives the same letters on each run. Random text packs poorly, so the packed
  // form is large too.
  std::mt19937 random(42);
  std::string large(3 * 1024 * 1024, '\0');
  for (auto& c : large) c = static_cast<char>('a' + random() % 26);
  for (const std::string& plain : {std::string(), std::string("{}"), sampleSave(), large}) {
    const auto packed = codec().encode(plain);
    ASSERT_TRUE(packed.ok());
    const auto unpacked = codec().decode(packed.value(), kSaveDecodeCap);
    ASSERT_TRUE(unpacked.ok()) << unpacked.error().message();
    EXPECT_EQ(unpacked.value(), plain);
  }
}

TEST(XzSaveCodecTest, WritesOneXzStreamWithCrc64) {
  const std::string packed = packedSample();
  ASSERT_GE(packed.size(), 12u);
  // The literal is split because the 7 would otherwise be read as part of the hex escape. The
  // length is given because the magic ends in a zero byte.
  EXPECT_EQ(packed.substr(0, 6), std::string("\xFD" "7zXZ\0", 6));
  // In the xz header this byte names the integrity check.
  EXPECT_EQ(static_cast<unsigned char>(packed[7]), LZMA_CHECK_CRC64);
  EXPECT_EQ(packed.substr(packed.size() - 2), "YZ");
  EXPECT_LT(packed.size(), sampleSave().size() / 2) << "a save compresses well";
}

struct DamagedInput {
  const char* name;
  std::string bytes;
};

std::string flipBit(std::string bytes, std::size_t at) {
  // Toggles a single bit, so the byte is certain to change.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
  return bytes;
}

std::string encodeWithCheck(lzma_check check) {
  const std::string plain = sampleSave();
  // The bound covers the worst case; the string is cut to the bytes really used afterwards.
  std::string out(lzma_stream_buffer_bound(plain.size()), '\0');
  std::size_t used = 0;
  lzma_easy_buffer_encode(1, check, nullptr, reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size(),
                          reinterpret_cast<std::uint8_t*>(out.data()), &used, out.size());
  out.resize(used);
  return out;
}

TEST(XzSaveCodecTest, DamagedInputsAreErrorsNeverPartialResults) {
  const std::string good = packedSample();
  const std::size_t middle = good.size() / 2;
  const DamagedInput cases[] = {
      {"empty", ""},
      {"plain JSON", sampleSave()},
      {"gzip magic", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00", 8)},
      {"only the stream header", good.substr(0, 12)},
      {"cut in the middle", good.substr(0, middle)},
      {"last byte missing", good.substr(0, good.size() - 1)},
      {"bit flipped in the magic", flipBit(good, 1)},
      {"bit flipped in the payload", flipBit(good, middle)},
      {"bit flipped in the check", flipBit(good, good.size() - 20)},
      {"bit flipped in the footer", flipBit(good, good.size() - 3)},
      {"trailing garbage", good + "junk"},
      {"trailing stream padding", good + std::string(4, '\0')},
      {"two streams", good + good},
      {"no integrity check", encodeWithCheck(LZMA_CHECK_NONE)},
  };
  // The xz format allows padding and several streams in a row, but this codec takes exactly one
  // stream with nothing after it. A stream without an integrity check is refused as well, since
  // damage in it could go unnoticed.
  for (const auto& c : cases) {
    const auto result = codec().decode(c.bytes, kSaveDecodeCap);
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.error().code(), ErrorCode::InvalidData) << c.name << ": " << result.error().message();
  }
}

TEST(XzSaveCodecTest, OtherIntegrityChecksAreAccepted) {
  const auto result = codec().decode(encodeWithCheck(LZMA_CHECK_SHA256), kSaveDecodeCap);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value(), sampleSave());
}

TEST(XzSaveCodecTest, OutputCapIsEnforcedExactly) {
  const std::string plain(100000, 'z');  // tiny when packed, large when unpacked
  const std::string packed = codec().encode(plain).value();
  // The limit is inclusive: 100000 bytes fit a limit of 100000, while 99999 gives TooLarge rather
  // than InvalidData.
  EXPECT_TRUE(codec().decode(packed, plain.size()).ok());
  const auto over = codec().decode(packed, plain.size() - 1);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().code(), ErrorCode::TooLarge);
}

TEST(XzSaveCodecTest, CodecsAreInterchangeable) {
  const auto own = makeXzSaveCodec();
  EXPECT_EQ(own->decode(codec().encode("x").value(), 10).value(), "x");
}

}  // namespace
}  // namespace platform
