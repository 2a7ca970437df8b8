// Sprite sheets and particle lists: every frame lies inside its texture and
// every texture they name exists.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <string>

#include "resource_files.h"

namespace {

// Reads a plist dictionary into (key, value node) pairs.
std::vector<std::pair<std::string, pugi::xml_node>> entries(pugi::xml_node dict) {
  std::vector<std::pair<std::string, pugi::xml_node>> out;
  // A plist dictionary alternates key and value elements as siblings, so the node after a key is
  // its value, and next_sibling("key") steps over that value. A null dict gives an empty list. The
  // nodes are handles into the document, which must outlive them.
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
    out.emplace_back(key.child_value(), key.next_sibling());
  return out;
}

// Returns the first match, or a null node when the key is absent. pugixml lets a null node be
// queried and gives empty text or no children, so lookups can be chained without checks in
// between.
pugi::xml_node lookup(pugi::xml_node dict, const std::string& name) {
  for (auto& [key, value] : entries(dict))
    if (key == name) return value;
  return {};
}

// A "frames" key alone decides the kind of a .plist: files with it go to the sheet test and all
// others to the particle test.
bool isSheet(pugi::xml_node root) { return bool(lookup(root, "frames")); }

TEST(SpriteSheets, FramesLieInsideTheirTexture) {
  int sheets = 0;
  for (const auto& path : asset_test::filesWithExtension(".plist")) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str())) << path;
    pugi::xml_node root = doc.child("plist").child("dict");
    if (!isSheet(root)) continue;
    ++sheets;
    pugi::xml_node meta = lookup(root, "metadata");
    EXPECT_EQ(std::string(lookup(meta, "format").child_value()), "2") << path;
    const std::string textureName = lookup(meta, "textureFileName").child_value();
    // The texture is looked for beside the plist, not at the resource root.
    auto info = asset_test::readPngInfo(path.parent_path() / textureName);
    ASSERT_TRUE(info) << path << " names a missing texture " << textureName;
    int sw = 0, sh = 0;
    // sscanf returns how many numbers it read, so a missing or misshapen size fails here before it
    // is compared with the PNG header.
    ASSERT_EQ(std::sscanf(lookup(meta, "size").child_value(), "{%d,%d}", &sw, &sh), 2) << path;
    EXPECT_EQ(uint32_t(sw), info->width) << path;
    EXPECT_EQ(uint32_t(sh), info->height) << path;
    int frames = 0;
    for (auto& [name, frame] : entries(lookup(root, "frames"))) {
      ++frames;
      int x = 0, y = 0, w = 0, h = 0;
      // "{{2,4},{60,50}}" gives x 2, y 4, w 60 and h 50. In a sheet 64 wide, the right edge at 62
      // still fits.
      ASSERT_EQ(std::sscanf(lookup(frame, "frame").child_value(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4)
          << path << " " << name;
      EXPECT_GE(x, 0) << name;
      EXPECT_GE(y, 0) << name;
      EXPECT_GT(w, 0) << name;
      EXPECT_GT(h, 0) << name;
      // Equality is allowed: a frame may end exactly at the texture's edge.
      EXPECT_LE(x + w, sw) << name;
      EXPECT_LE(y + h, sh) << name;
      // A plist boolean is an empty element, so its value is the element's name and not its text.
      // A missing key has an empty name and fails too. With no rotation, w and h are the extents
      // in the texture, as the bounds checks above assume.
      EXPECT_STREQ(lookup(frame, "rotated").name(), "false") << name;
    }
    EXPECT_GT(frames, 0) << path;
  }
  // Keeps the test from passing when no sheet was found at all.
  EXPECT_GE(sheets, 1);
}

TEST(SpriteSheets, CoinSheetHoldsThePickUpFrames) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((asset_test::resourceDir() / "atlas/coins.plist").c_str()));
  pugi::xml_node frames = lookup(doc.child("plist").child("dict"), "frames");
  for (const char* name : {"Coin5.png", "Coin25.png", "Coin100.png", "Coin500.png", "diamond.png",
                           "chocolate-Coin25.png", "coin-troll.png"})
    EXPECT_TRUE(lookup(frames, name)) << name;
}

// The screw vehicle's drawing: the cover, its back and the eight frames of a
// turning screw, in one frame size so the screw does not jump as it turns.
TEST(SpriteSheets, ScrewSheetHoldsTheDrawingsParts) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((asset_test::resourceDir() / "atlas/screwtharn.plist").c_str()));
  pugi::xml_node frames = lookup(doc.child("plist").child("dict"), "frames");
  EXPECT_TRUE(lookup(frames, "screwtharn-drillcover_bg.png"));
  EXPECT_TRUE(lookup(frames, "screwtharn-drillcover.png"));
  // Frame f0 sets the size that f1 to f7 must repeat. Sizes are compared as text, so even a
  // difference in spacing counts.
  std::string firstSize;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "screwtharn-screw-f" + std::to_string(i) + ".png";
    pugi::xml_node frame = lookup(frames, name);
    ASSERT_TRUE(frame) << name;
    const std::string size = lookup(frame, "sourceSize").child_value();
    if (i == 0) firstSize = size;
    EXPECT_EQ(size, firstSize) << name;
  }
}

// The sleigh's sheet: the frames the sleigh and its reindeer are drawn from;
// the upper leg is tall enough for the gait (at least 128 pixels).
TEST(SpriteSheets, SleighSheetHoldsTheTeamsParts) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((asset_test::resourceDir() / "atlas/sleigh.plist").c_str()));
  pugi::xml_node frames = lookup(doc.child("plist").child("dict"), "frames");
  struct Frame {
    const char* name;
    int width, height;
  };
  // These are sourceSize values, not the packed rectangle stored under "frame".
  for (const Frame& f : {Frame{"sleigh-small.png", 512, 288}, Frame{"reindeer-torso.png", 256, 128},
                         Frame{"reindeer-head.png", 128, 128}, Frame{"reindeer-leg-up.png", 32, 160},
                         Frame{"reindeer-leg-low.png", 32, 160}, Frame{"soft-circle-64.png", 64, 64}}) {
    pugi::xml_node frame = lookup(frames, f.name);
    ASSERT_TRUE(frame) << f.name;
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(lookup(frame, "sourceSize").child_value(), "{%d,%d}", &w, &h), 2) << f.name;
    EXPECT_EQ(w, f.width) << f.name;
    EXPECT_EQ(h, f.height) << f.name;
  }
}

// The hippie van's two skins: each sheet holds every frame the van draws,
// the shared ones (the mirror and the legs are children of batched sprites,
// so they must come from the batch's own texture) and its five skin frames;
// the hippie has a sheet of his own.
TEST(SpriteSheets, HippieVanSheetsHoldEveryFrameOfTheirSkin) {
  // These names keep the plain car-hippievan prefix in both sheets; only the pieces below change
  // their names with the skin.
  const char* const shared[] = {"car-hippievan-cockpit.png", "car-hippievan-lamp.png",
                                "car-hippievan-frontpiece.png", "car-hippievan-mirror.png",
                                "car-hippievan-tire.png", "car-hippievan-tire2.png", "car-hippievan-tire3.png",
                                "driver-leg-full.png", "bike-driver-leg-full-vampire.png"};
  const char* const pieces[] = {"chassis", "leftdoor", "rightdoor", "frontdoor", "roof"};
  // The prefix picks the file and also starts the skin frames' names: "car-hippievan-brenfest"
  // with "roof" gives "car-hippievan-brenfest-roof.png" in that skin's own sheet.
  for (const std::string prefix : {"car-hippievan", "car-hippievan-brenfest"}) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((asset_test::resourceDir() / ("atlas/" + prefix + ".plist")).c_str())) << prefix;
    pugi::xml_node frames = lookup(doc.child("plist").child("dict"), "frames");
    for (const char* name : shared) EXPECT_TRUE(lookup(frames, name)) << prefix << ": " << name;
    for (const char* piece : pieces) {
      const std::string name = prefix + "-" + piece + ".png";
      EXPECT_TRUE(lookup(frames, name)) << name;
    }
  }
  pugi::xml_document hippie;
  ASSERT_TRUE(hippie.load_file((asset_test::resourceDir() / "atlas/passenger-hippie.plist").c_str()));
  pugi::xml_node frames = lookup(hippie.child("plist").child("dict"), "frames");
  for (const char* name : {"passenger-hippie-hair.png", "passenger-hippie-hair2.png", "passenger-hippie-head.png",
                           "passenger-hippie-body.png", "passenger-hippie-leg.png", "passenger-hippie-arm.png",
                           "passenger-hippie-hand.png"})
    EXPECT_TRUE(lookup(frames, name)) << name;
}

// Takes each .plist that isSheet turns down, so a plist of some new kind would be held to these
// particle rules as well.
TEST(ParticleLists, NameExistingTextures) {
  int lists = 0;
  for (const auto& path : asset_test::filesWithExtension(".plist")) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str())) << path;
    pugi::xml_node root = doc.child("plist").child("dict");
    if (isSheet(root)) continue;
    ++lists;
    const std::string texture = lookup(root, "textureFileName").child_value();
    // readPngInfo must return a header, so a file that exists but is not a PNG fails as well.
    EXPECT_TRUE(asset_test::readPngInfo(path.parent_path() / texture)) << path << " -> " << texture;
    // Only the presence of these keys is checked, not their values.
    EXPECT_TRUE(lookup(root, "maxParticles")) << path;
    EXPECT_TRUE(lookup(root, "particleLifespan")) << path;
  }
  EXPECT_GE(lists, 2);
}

}  // namespace
