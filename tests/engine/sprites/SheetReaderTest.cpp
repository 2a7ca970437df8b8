/*
 * Feeds plist text straight to parseSpriteSheet and compares the frames it returns, with no
 * texture loaded and nothing drawn. Good sheets come from the shared fixture or a short literal,
 * while bad ones are built so that one thing at a time is wrong. The last test covers the separate
 * step that turns a plist path and a parsed sheet into a texture path.
 */
#include <gtest/gtest.h>

#include "SheetFixture.h"
#include "sprites/CCSpriteSheetReader.h"

using namespace cocos2d;
using namespace sheet_fixture;

namespace {

// Returns the sheet even when a check fails, because EXPECT does not stop the test. Callers must
// therefore check frames.size() with ASSERT before indexing.
SpriteSheet parse(const std::string& xml, bool expectOk = true) {
  SpriteSheet sheet;
  std::string error;
  EXPECT_EQ(parseSpriteSheet(xml.data(), xml.size(), sheet, error), expectOk) << error;
  if (!expectOk) {
    // A refusal must also say why, so every malformed case below checks the message too.
    EXPECT_FALSE(error.empty());
  }
  return sheet;
}

}  // namespace

TEST(SheetReaderTest, BothKeySpellingsReadTheSameFrames) {
  for (Spelling spelling : {Spelling::Format2, Spelling::Format3}) {
    const SpriteSheet sheet = parse(plistXml(spelling, "", "atlas.png"));
    ASSERT_EQ(sheet.frames.size(), 2u);
    EXPECT_EQ(sheet.textureFileName, "atlas.png");
    const SpriteSheetFrame& trimmed = sheet.frames[0];
    EXPECT_EQ(trimmed.name, "trimmed.png");
    EXPECT_EQ(trimmed.rect, CCRect(0, 0, 4, 2));
    EXPECT_FALSE(trimmed.rotated);
    EXPECT_EQ(trimmed.offset, CCPoint(2, 3));
    EXPECT_EQ(trimmed.sourceSize, CCSize(8, 8));
    const SpriteSheetFrame& turned = sheet.frames[1];
    EXPECT_EQ(turned.name, "turned.png");
    // The rectangle keeps the upright size 6 x 4, although the turned picture fills 4 x 6 pixels
    // of the sheet.
    EXPECT_EQ(turned.rect, CCRect(8, 0, 6, 4));
    EXPECT_TRUE(turned.rotated);
  }
}

TEST(SheetReaderTest, MissingOptionalKeysTakeDefaults) {
  const SpriteSheet sheet = parse(
      "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key>"
      "<string>{{1, 2}, {3, 4}}</string></dict></dict></dict></plist>");
  ASSERT_EQ(sheet.frames.size(), 1u);
  EXPECT_EQ(sheet.frames[0].rect, CCRect(1, 2, 3, 4));
  EXPECT_EQ(sheet.frames[0].offset, CCPointZero);
  // With no source size the frame counts as untrimmed, so it takes the rectangle's own size, here
  // 3 x 4.
  EXPECT_EQ(sheet.frames[0].sourceSize, CCSize(3, 4));
  EXPECT_FALSE(sheet.frames[0].rotated);
  EXPECT_TRUE(sheet.textureFileName.empty());
}

TEST(SheetReaderTest, MalformedSheetsAreRefused) {
  const std::string head = "<plist><dict><key>frames</key><dict><key>a.png</key><dict>";
  const std::string tail = "</dict></dict></dict></plist>";
  // Each case gets one level deeper before it fails: XML, root dict, frames key, frame dict,
  // rectangle.
  const char* cases[][2] = {
      {"not xml", "this is not a plist <"},
      {"no dict", "<plist><array/></plist>"},
      {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
      {"frame not a dict", "<plist><dict><key>frames</key><dict><key>a.png</key><string>x</string></dict></dict></plist>"},
      {"no rectangle", "<plist><dict><key>frames</key><dict><key>a.png</key><dict></dict></dict></dict></plist>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    parse(c[1], false);
  }
  // The offset and source cases carry a valid rectangle, so only the second value can cause the
  // refusal. 1e39 is finite as text but exceeds the largest float, about 3.4e38.
  const char* badValues[][2] = {
      {"short rect", "<key>frame</key><string>{{0,0},{4}}</string>"},
      {"words in rect", "<key>frame</key><string>{{0,0},{four,4}}</string>"},
      {"negative size", "<key>frame</key><string>{{0,0},{-4,4}}</string>"},
      {"bad offset", "<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{1}</string>"},
      {"bad source", "<key>frame</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>x</string>"},
      // strtof reads these, and NaN passes every "< 0" test.
      {"nan size", "<key>frame</key><string>{{0,0},{nan,4}}</string>"},
      {"inf size", "<key>frame</key><string>{{0,0},{4,inf}}</string>"},
      {"nan position", "<key>frame</key><string>{{NAN,0},{4,4}}</string>"},
      {"size past float", "<key>frame</key><string>{{0,0},{1e39,4}}</string>"},
      {"infinite offset", "<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{-infinity,0}</string>"},
      {"nan source", "<key>frame</key><string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{nan(1),4}</string>"},
  };
  for (const auto& c : badValues) {
    SCOPED_TRACE(c[0]);
    parse(head + c[1] + tail, false);
  }
}

TEST(SheetReaderTest, TexturePathRules) {
  SpriteSheet named;
  named.textureFileName = "coins.png";
  SpriteSheet unnamed;
  EXPECT_EQ(spriteSheetTexturePath("/res/atlas/coins-hd.plist", named), "/res/atlas/coins.png");
  EXPECT_EQ(spriteSheetTexturePath("coins.plist", named), "coins.png");
  EXPECT_EQ(spriteSheetTexturePath("/res/atlas/coins-hd.plist", unnamed), "/res/atlas/coins-hd.png");
  // Only a dot after the last slash starts an extension. Cutting at the dot in "v1.2" would give
  // "/res/v1.png".
  EXPECT_EQ(spriteSheetTexturePath("/res/v1.2/sheet", unnamed), "/res/v1.2/sheet.png");
}
