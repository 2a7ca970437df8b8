// Decoding ahead: pictures decoded on worker threads in the order asked for,
// under a bound of waiting bytes, and drawn exactly as a picture decoded at
// its first draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TextureDrawFixture.h"
#include "nodes/CCScene.h"
#include "sprites/CCSprite.h"
#include "textures/CCImage.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "textures/TextureDecodeAhead.h"

using namespace cocos2d;

namespace {

using texture_test::patterned;

ccColor4B otherPattern(int x, int yFromTop) {
  return ccc4(static_cast<GLubyte>(255 - x * 20), static_cast<GLubyte>(x * yFromTop), 90,
              static_cast<GLubyte>(yFromTop < 3 ? 40 : 255));
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What a draw would upload: the file decoded whole, premultiplied.
std::vector<unsigned char> premultipliedPixels(const std::string& path) {
  CCImage image;
  EXPECT_TRUE(image.initWithImageFile(path.c_str()));
  EXPECT_TRUE(image.isPremultipliedAlpha());
  const unsigned char* data = image.getData();
  return std::vector<unsigned char>(data, data + static_cast<size_t>(image.getWidth()) * image.getHeight() * 4);
}

constexpr size_t kPictureBytes = 8 * 8 * 4;

}  // namespace

TEST(TextureDecodeAheadQueue, DecodesInTheOrderAskedAndHoldsNoMoreThanTheBound) {
  const std::string first = render_test::writePng("ahead-first.png", 8, 8, patterned);
  const std::string second = render_test::writePng("ahead-second.png", 8, 8, otherPattern);
  const std::string third = render_test::writePng("ahead-third.png", 8, 8, patterned);
  // One worker and room for one picture: each waits until the one before is taken.
  TextureDecodeAhead queue(1, kPictureBytes);
  for (const std::string& path : {first, second, third}) queue.request(path);
  queue.request(second);  // asked twice, queued once
  EXPECT_EQ(queue.pendingCount(), 3u);

  for (const std::string& path : {first, second, third}) {
    queue.settle();
    EXPECT_EQ(queue.heldBytes(), kPictureBytes) << path;
    const auto picture = queue.take(path);
    ASSERT_TRUE(picture) << path;
    EXPECT_EQ(picture->width, 8u);
    EXPECT_EQ(picture->height, 8u);
    EXPECT_EQ(picture->rgba, premultipliedPixels(path)) << path;
  }
  EXPECT_EQ(queue.heldBytes(), 0u);
  EXPECT_EQ(queue.pendingCount(), 0u);
  EXPECT_FALSE(queue.take(first)) << "taken once only";
}

TEST(TextureDecodeAheadQueue, APictureWaitingForRoomIsDroppedNotWaitedFor) {
  const std::string first = render_test::writePng("ahead-room-1.png", 8, 8, patterned);
  const std::string second = render_test::writePng("ahead-room-2.png", 8, 8, otherPattern);
  const std::string third = render_test::writePng("ahead-room-3.png", 8, 8, patterned);
  TextureDecodeAhead queue(1, kPictureBytes);
  for (const std::string& path : {first, second, third}) queue.request(path);
  queue.settle();
  // The second waits for the first's room: taking it must not wait (only
  // this thread could free that room), and the caller decodes it itself.
  EXPECT_FALSE(queue.take(second));
  queue.settle();
  // The third is next in line and still waits: the first holds the room.
  EXPECT_EQ(queue.heldBytes(), kPictureBytes);
  ASSERT_TRUE(queue.take(first));
  queue.settle();
  const auto picture = queue.take(third);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->rgba, premultipliedPixels(third));
}

TEST(TextureDecodeAheadQueue, FilesItCannotDecodeAreLeftToTheDraw) {
  const std::string good = render_test::writePng("ahead-good.png", 8, 8, patterned);
  struct Case {
    const char* what;
    std::string path;
  };
  const std::string bytes = fileBytes(good);
  const std::vector<Case> cases = {
      {"a missing file", render_test::writeText("ahead-missing-dir-marker.txt", "") + ".missing.png"},
      {"a cut-off body", render_test::writeText("ahead-cut.png", bytes.substr(0, 40))},
      {"a damaged body", render_test::writeText("ahead-damaged.png",
                                                bytes.substr(0, 45) + std::string(bytes.size() - 45, '\x5a'))},
      {"not a picture", render_test::writeText("ahead-text.png", "no picture here")},
  };
  TextureDecodeAhead queue(2, 1 << 20);
  for (const Case& c : cases) queue.request(c.path);
  queue.request(good);
  queue.settle();
  for (const Case& c : cases) EXPECT_FALSE(queue.take(c.path)) << c.what;
  EXPECT_TRUE(queue.take(good)) << "a bad file ahead of it stops nothing";
  EXPECT_EQ(queue.heldBytes(), 0u);
}

TEST(TextureDecodeAheadQueue, ForgettingAndDroppingFreeWhatWaits) {
  const std::string first = render_test::writePng("ahead-drop-1.png", 8, 8, patterned);
  const std::string second = render_test::writePng("ahead-drop-2.png", 8, 8, otherPattern);
  TextureDecodeAhead queue(2, 1 << 20);
  queue.request(first);
  queue.request(second);
  queue.settle();
  EXPECT_EQ(queue.heldBytes(), 2 * kPictureBytes);
  queue.forget(first);
  EXPECT_EQ(queue.heldBytes(), kPictureBytes);
  EXPECT_FALSE(queue.take(first));
  queue.dropUnclaimed();
  EXPECT_EQ(queue.heldBytes(), 0u);
  EXPECT_EQ(queue.pendingCount(), 0u);
  // A file dropped can be asked for again.
  queue.request(second);
  queue.settle();
  EXPECT_TRUE(queue.take(second));
}

TEST(TextureDecodeAheadQueue, EndsPromptlyWithWorkPending) {
  std::vector<std::string> paths;
  for (int i = 0; i < 40; ++i) {
    paths.push_back(render_test::writePng("ahead-many-" + std::to_string(i) + ".png", 64, 64, patterned));
  }
  {
    // Room for one: most of the work waits, queued or for room, when the queue ends.
    TextureDecodeAhead queue(3, 64 * 64 * 4);
    for (const std::string& path : paths) queue.request(path);
  }
  TextureDecodeAhead queue(3, 64 * 64 * 4);
  for (const std::string& path : paths) queue.request(path);
  queue.settle();
  EXPECT_EQ(queue.pendingCount(), paths.size());
}

namespace {

using TextureDecodeAheadDrawTest = texture_test::TextureDrawTest;

}  // namespace

TEST_F(TextureDecodeAheadDrawTest, APictureDecodedAheadDrawsAsOneDecodedAtItsFirstDraw) {
  const std::string picture = render_test::writePng("ahead-draw.png", 8, 8, patterned);
  const std::string copy = render_test::writeText("ahead-draw-copy.png", fileBytes(picture));
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* plain = cache->addImage(picture.c_str());
  ASSERT_NE(plain, nullptr);
  const testing_support::RgbaImage expected = drawn(plain);

  // Asked for before its texture exists, as a screen about to show does.
  cache->decodeAhead(copy.c_str());
  TextureDecodeAhead::shared().settle();
  EXPECT_EQ(TextureDecodeAhead::shared().heldBytes(), kPictureBytes);
  CCTexture2D* ahead = cache->addImage(copy.c_str());
  ASSERT_NE(ahead, nullptr);
  EXPECT_TRUE(ahead->isParked());
  EXPECT_EQ(drawn(ahead).pixels, expected.pixels);
  EXPECT_EQ(TextureDecodeAhead::shared().pendingCount(), 0u) << "the draw took the decoded picture";

  // Parked again and asked for through its texture.
  ASSERT_TRUE(ahead->park());
  cache->decodeAhead(ahead);
  TextureDecodeAhead::shared().settle();
  EXPECT_EQ(TextureDecodeAhead::shared().pendingCount(), 1u);
  EXPECT_EQ(drawn(ahead).pixels, expected.pixels);
  EXPECT_EQ(TextureDecodeAhead::shared().heldBytes(), 0u);

  // A texture on the GPU is not decoded again.
  cache->decodeAhead(plain);
  cache->decodeAhead(picture.c_str());
  EXPECT_EQ(TextureDecodeAhead::shared().pendingCount(), 0u);
}

// A worker also works out which blocks of the picture are clear or opaque;
// the texture knows the same as one whose draw read the file.
TEST_F(TextureDecodeAheadDrawTest, APictureDecodedAheadKnowsTheSameClearAndOpaqueBlocks) {
  constexpr int kWidth = 48;
  constexpr int kHeight = 40;  // a last row of blocks cut short
  auto blocks = [](int x, int yFromTop) {
    const int block = x / 16 + 3 * (yFromTop / 16);
    if (block % 3 == 0) return ccc4(0, 0, 0, 0);
    if (block % 3 == 1) return ccc4(200, 30, 60, 255);
    return patterned(x, yFromTop);
  };
  const std::string picture = render_test::writePng("ahead-coverage.png", kWidth, kHeight, blocks);
  const std::string copy = render_test::writeText("ahead-coverage-copy.png", fileBytes(picture));
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* plain = cache->addImage(picture.c_str());
  ASSERT_NE(plain, nullptr);
  drawn(plain);
  cache->decodeAhead(copy.c_str());
  TextureDecodeAhead::shared().settle();
  CCTexture2D* ahead = cache->addImage(copy.c_str());
  ASSERT_NE(ahead, nullptr);
  drawn(ahead);
  EXPECT_EQ(TextureDecodeAhead::shared().pendingCount(), 0u) << "the draw took the decoded picture";
  const CCTextureCoverage& expected = plain->getCoverage();
  const CCTextureCoverage& got = ahead->getCoverage();
  ASSERT_TRUE(expected.known());
  ASSERT_TRUE(got.known());
  int clear = 0, opaque = 0;
  for (unsigned int y = 0; y < kHeight; y += 8) {
    for (unsigned int x = 0; x < kWidth; x += 8) {
      const unsigned int x1 = std::min<unsigned int>(x + 7, kWidth - 1), y1 = std::min<unsigned int>(y + 7, kHeight - 1);
      EXPECT_EQ(got.kindOf(x, y, x1, y1), expected.kindOf(x, y, x1, y1)) << x << "," << y;
      clear += expected.kindOf(x, y, x1, y1) == CCTextureCoverage::Kind::Clear;
      opaque += expected.kindOf(x, y, x1, y1) == CCTextureCoverage::Kind::Opaque;
    }
  }
  EXPECT_GT(clear, 0);
  EXPECT_GT(opaque, 0);
}

TEST_F(TextureDecodeAheadDrawTest, ADamagedFileAskedForAheadIsToldOfAtTheDrawAsBefore) {
  const std::string good = render_test::writePng("ahead-draw-good.png", 8, 8, patterned);
  const std::string cut = render_test::writeText("ahead-draw-cut.png", fileBytes(good).substr(0, 40));
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* texture = cache->addImage(cut.c_str());
  ASSERT_NE(texture, nullptr);
  cache->decodeAhead(texture);
  TextureDecodeAhead::shared().settle();
  render_test::LogCapture log;
  drawn(texture);
  EXPECT_TRUE(log.contains(cut));
  EXPECT_FALSE(texture->isParked());
}

TEST_F(TextureDecodeAheadDrawTest, ATextureGoneBeforeItsDrawFreesItsDecodedPicture) {
  const std::string picture = render_test::writePng("ahead-gone.png", 8, 8, patterned);
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* texture = cache->addImage(picture.c_str());
  ASSERT_NE(texture, nullptr);
  cache->decodeAhead(texture);
  TextureDecodeAhead::shared().settle();
  EXPECT_EQ(TextureDecodeAhead::shared().heldBytes(), kPictureBytes);
  cache->removeTexture(texture);
  EXPECT_EQ(TextureDecodeAhead::shared().heldBytes(), 0u);
  EXPECT_EQ(TextureDecodeAhead::shared().pendingCount(), 0u);
}

// Uploading ahead (a transition's outgoing frames): only a picture a worker
// has decoded goes to GL, and it draws as one read by its draw; nothing is
// decoded or waited for on the calling thread.
TEST_F(TextureDecodeAheadDrawTest, UploadingAheadTakesOnlyWhatWorkersDecoded) {
  const std::string picture = render_test::writePng("upload-ahead.png", 8, 8, patterned);
  const std::string copy = render_test::writeText("upload-ahead-copy.png", fileBytes(picture));
  const std::string other = render_test::writeText("upload-ahead-other.png", fileBytes(picture));
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  CCTexture2D* plain = cache->addImage(picture.c_str());
  ASSERT_NE(plain, nullptr);
  const testing_support::RgbaImage expected = drawn(plain);

  CCTexture2D* notAsked = cache->addImage(other.c_str());
  ASSERT_NE(notAsked, nullptr);
  EXPECT_EQ(notAsked->uploadIfDecodedAhead(), 0u);
  EXPECT_TRUE(notAsked->isParked()) << "a picture nobody decoded stays for its draw";

  CCTexture2D* ahead = cache->addImage(copy.c_str());
  ASSERT_NE(ahead, nullptr);
  cache->decodeAhead(ahead);
  TextureDecodeAhead::shared().settle();
  EXPECT_EQ(ahead->uploadIfDecodedAhead(), kPictureBytes);
  EXPECT_FALSE(ahead->isParked());
  EXPECT_EQ(TextureDecodeAhead::shared().heldBytes(), 0u) << "the decoded picture was taken";
  EXPECT_EQ(ahead->uploadIfDecodedAhead(), 0u) << "once only";
  EXPECT_EQ(drawn(ahead).pixels, expected.pixels);
  EXPECT_EQ(plain->uploadIfDecodedAhead(), 0u) << "a texture on the GPU is left alone";
}
