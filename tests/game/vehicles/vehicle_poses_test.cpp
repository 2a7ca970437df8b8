// Every built vehicle's sprites as it stands at rest on flat ground, in
// chassis metres: the menu pictures of the VEHICLE tab are put together from
// the same drawings in this pose (tools/assets/manifest/vehicle_poses.json,
// read by tools/assets/gen/vehicle_icons.py), so the menu shows the vehicle
// that is driven. The file must match the code to a millimetre;
// VELTRAX_REBASELINE=1 writes it anew.
#include <gtest/gtest.h>

#include <json/json.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "built_vehicles.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/CurvedSprite.h"
#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "sprites/CCSpriteSheetReader.h"
#include "platform/Files.h"
#include "platform/JsonText.h"
#include "test_stage.h"
#include "vehicles/attachments/ChainTrack.h"
#include "vehicle_world.h"
#include "vehicles/core/SoftTire.h"
#include "vehicles/core/VehicleFactory.h"

namespace {

namespace fs = std::filesystem;
using cocos2d::CCNode;
using cocos2d::CCPoint;

fs::path posesFile() {
  const char* tests = std::getenv("VELTRAX_TEST_SOURCE_DIR");
  return tests ? fs::path(tests) / ".." / "tools" / "assets" / "manifest" / "vehicle_poses.json" : fs::path();
}

// The drawing's name of a loaded texture: the resource file it came from,
// without the tier's variant marks.
std::map<const cocos2d::CCTexture2D*, std::string> loadedTextureNames() {
  std::map<const cocos2d::CCTexture2D*, std::string> names;
  const char* resources = std::getenv("VELTRAX_RESOURCES");
  if (!resources) return names;
  for (const auto& entry : fs::recursive_directory_iterator(resources)) {
    if (entry.path().extension() != ".png") continue;
    const std::string relative = fs::relative(entry.path(), resources).generic_string();
    cocos2d::CCTexture2D* texture = cocos2d::CCTextureCache::sharedTextureCache()->textureForKey(relative.c_str());
    if (!texture) continue;
    std::string name = relative.substr(0, relative.size() - 4);
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "_HD") == 0) name.resize(name.size() - 3);
    names[texture] = name;
  }
  return names;
}

// A picture cut from a sheet goes by its frame's name (without ".png"): the
// sheet's frames are drawn one by one.
std::string sheetFrameName(const cocos2d::CCSprite* sprite, const std::string& sheet) {
  const char* resources = std::getenv("VELTRAX_RESOURCES");
  if (!resources) return sheet;
  std::ifstream in(fs::path(resources) / (sheet + ".plist"), std::ios::binary);
  if (!in) return sheet;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  cocos2d::SpriteSheet parsed;
  std::string error;
  if (!cocos2d::parseSpriteSheet(text.data(), text.size(), parsed, error)) return sheet;
  const cocos2d::CCRect rect = sprite->getTextureRect();
  for (const cocos2d::SpriteSheetFrame& frame : parsed.frames)
    if (frame.rect.equals(rect)) return frame.name.substr(0, frame.name.rfind(".png"));
  return sheet;
}

double rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

// Dropped from this height onto the ground, then left to settle.
constexpr float kDrop = 1.0f;
constexpr double kSettleSeconds = 3.0;
constexpr double kMillimetre = 0.0011;
// A drawn track band's picture across its run (its ten points at 90 per metre).
constexpr float kBandHalfWidth = 0.056f;

// The same parts in the same order, every corner within a millimetre.
bool samePoses(const Json::Value& a, const Json::Value& b, std::string& why) {
  if (a.getMemberNames() != b.getMemberNames()) {
    why = "other vehicles";
    return false;
  }
  for (const std::string& index : a.getMemberNames()) {
    const Json::Value& pa = a[index];
    const Json::Value& pb = b[index];
    if (pa.size() != pb.size()) {
      why = "vehicle " + index + ": other parts";
      return false;
    }
    for (Json::ArrayIndex i = 0; i < pa.size(); ++i) {
      if (pa[i]["sprite"] != pb[i]["sprite"] || pa[i]["z"] != pb[i]["z"]) {
        why = "vehicle " + index + ": part " + std::to_string(i) + " is " + pb[i]["sprite"].asString();
        return false;
      }
      for (Json::ArrayIndex c = 0; c < 3; ++c)
        for (Json::ArrayIndex k = 0; k < 2; ++k)
          if (std::fabs(pa[i]["corners"][c][k].asDouble() - pb[i]["corners"][c][k].asDouble()) > kMillimetre) {
            why = "vehicle " + index + ": " + pb[i]["sprite"].asString() + " moved";
            return false;
          }
    }
  }
  return true;
}

class VehiclePosesTest : public testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(256, 160);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
    soundEnabled = false;
    halloweenContent = false;
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    cars.clear();  // before their worlds
    worlds.clear();
    for (CCNode* layer : layers) layer->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    selectedCarIndex = 1;
  }

  // The vehicle's sprites in drawing order once it has come to rest: where
  // the corners of each picture lie in chassis metres (top-left, top-right,
  // bottom-left).
  Json::Value pose(int index) {
    CCNode* layer = CCNode::create();
    layer->retain();
    layers.push_back(layer);
    selectedCarIndex = index;
    auto& vw = *worlds.emplace_back(std::make_unique<vehicle_test::VehicleWorld>());
    vw.addFlatGround();
    cars.emplace_back(createVehicle(index, &vw.physics, layer, nullptr, &stage, CCPoint(0.0f, kDrop), false));
    PlayerCar& car = *cars.back();
    vw.car = &car;
    vw.drive(vehicle_test::Pedal::none, kSettleSeconds);
    const b2Vec2 centre = car.chassisBody->GetPosition();
    const float angle = car.chassisBody->GetAngle();
    const auto toChassis = [&](const CCPoint& p) {
      const float dx = p.x - centre.x, dy = p.y - centre.y;
      const float c = std::cos(-angle), s = std::sin(-angle);
      Json::Value point(Json::arrayValue);
      point.append(rounded(c * dx - s * dy));
      point.append(rounded(s * dx + c * dy));
      return point;
    };
    const auto names = loadedTextureNames();
    Json::Value parts(Json::arrayValue);
    const auto add = [&](const char* sprite, int z, const CCPoint& topLeft, const CCPoint& topRight,
                         const CCPoint& bottomLeft) {
      Json::Value part;
      part["sprite"] = sprite;
      part["z"] = z;
      Json::Value corners(Json::arrayValue);
      corners.append(toChassis(topLeft));
      corners.append(toChassis(topRight));
      corners.append(toChassis(bottomLeft));
      part["corners"] = corners;
      parts.append(part);
    };
    // In drawing order: children below zero, the node, the rest; each
    // picture through its parents' transforms into the layer's metres.
    std::function<void(CCNode*, const cocos2d::CCAffineTransform&, int)> visit =
        [&](CCNode* node, const cocos2d::CCAffineTransform& toLayer, int z) {
          if (!node->isVisible()) return;
          node->sortAllChildren();
          std::vector<CCNode*> children;
          if (cocos2d::CCArray* list = node->getChildren())
            for (unsigned i = 0; i < list->count(); ++i) children.push_back(static_cast<CCNode*>(list->objectAtIndex(i)));
          std::size_t next = 0;
          for (; next < children.size() && children[next]->getZOrder() < 0; ++next)
            visit(children[next], cocos2d::CCAffineTransformConcat(children[next]->nodeToParentTransform(), toLayer), z);
          // A bent strip at rest is near enough straight: its picture runs
          // from one end to the other, as wide as the strip.
          const auto strip = [&](const char* picture, const b2Vec2& from, const b2Vec2& to, float halfWidth) {
            b2Vec2 across(from.y - to.y, to.x - from.x);
            across.Normalize();
            across *= halfWidth;
            add(picture, z, CCPoint(from.x + across.x, from.y + across.y), CCPoint(to.x + across.x, to.y + across.y),
                CCPoint(from.x - across.x, from.y - across.y));
          };
          if (auto* curved = dynamic_cast<CurvedSprite*>(node); curved && curved->bodyA && curved->bodyB) {
            const auto name = names.find(curved->bandTexture());
            if (name != names.end())
              strip(name->second.c_str(), curved->bodyA->GetWorldPoint(b2Vec2(0, curved->offsetA)),
                    curved->bodyB->GetWorldPoint(b2Vec2(0, curved->offsetB)), curved->halfWidth);
          }
          if (auto* band = dynamic_cast<ChainTrack*>(node)) {
            // The band's runs from wheel to wheel on the outer side of the loop.
            b2Vec2 middle(0, 0);
            for (PhysicsSprite* link : band->links)
              middle += (1.0f / static_cast<float>(band->links.size())) * link->body->GetPosition();
            for (std::size_t i = 0; i < band->links.size(); ++i) {
              PhysicsSprite* a = band->links[i];
              PhysicsSprite* b = band->links[(i + 1) % band->links.size()];
              b2Vec2 from = a->body->GetPosition(), to = b->body->GetPosition();
              b2Vec2 out(from.y - to.y, to.x - from.x);
              out.Normalize();
              if (b2Dot(out, 0.5f * (from + to) - middle) < 0.0f) out = -out;
              const float radius = 0.5f * std::fabs(a->getContentSize().width * a->getScaleX());
              strip("chaintrack", from + radius * out, to + radius * out, kBandHalfWidth);
            }
          }
          auto* sprite = dynamic_cast<cocos2d::CCSprite*>(node);
          auto* physical = dynamic_cast<PhysicsSprite*>(node);
          // A carrier that draws only its children has no picture of its own.
          if (physical && !physical->drawEnabled) sprite = nullptr;
          if (sprite && sprite->getOpacity() > 0 && sprite->getTexture()) {
            const auto name = names.find(sprite->getTexture());
            EXPECT_NE(name, names.end()) << index << ": a sprite whose picture is no resource";
            if (auto* soft = dynamic_cast<SoftTire*>(sprite); soft && soft->hubBody && name != names.end()) {
              // Drawn by its own strip: the picture covers the tyre's disc.
              const b2Vec2 hub = soft->hubBody->GetPosition();
              const float r = soft->radius;
              add(name->second.c_str(), z, CCPoint(hub.x - r, hub.y + r), CCPoint(hub.x + r, hub.y + r),
                  CCPoint(hub.x - r, hub.y - r));
            } else if (name != names.end()) {
              const cocos2d::CCSize size = sprite->getTextureRect().size;
              const auto at = [&](float u, float v) {
                return cocos2d::CCPointApplyAffineTransform(CCPoint(u * size.width, (1 - v) * size.height), toLayer);
              };
              const std::string picture = name->second.rfind("atlas/", 0) == 0
                                              ? sheetFrameName(sprite, name->second)
                                              : name->second;
              add(picture.c_str(), z, at(0, 0), at(1, 0), at(0, 1));
            }
          }
          for (; next < children.size(); ++next)
            visit(children[next], cocos2d::CCAffineTransformConcat(children[next]->nodeToParentTransform(), toLayer), z);
        };
    layer->sortAllChildren();
    cocos2d::CCArray* children = layer->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i) {
      CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
      visit(child, child->nodeToParentTransform(), child->getZOrder());
    }
    return parts;
  }

  std::unique_ptr<cocos2d::PixelHarness> harness;
  std::vector<std::unique_ptr<vehicle_test::VehicleWorld>> worlds;
  vehicle_test::TestStage stage;
  std::vector<CCNode*> layers;
  std::vector<std::unique_ptr<PlayerCar>> cars;
};

TEST_F(VehiclePosesTest, TheMenuPicturesPoseIsTheRunsOwn) {
  Json::Value poses(Json::objectValue);
  for (const vehicle_test::BuiltVehicle& vehicle : vehicle_test::kBuiltVehicles) {
    SCOPED_TRACE(vehicle.name);
    // Each vehicle from the same draws (the sleigh's presents pick their
    // colours), so no pose depends on the vehicles listed before it.
    gameSrand(1);
    Json::Value parts = pose(vehicle.index);
    ASSERT_GE(parts.size(), 3u) << "a body and its wheels at least";
    poses[std::to_string(vehicle.index)] = parts;
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  writer["precision"] = 3;
  writer["precisionType"] = "decimal";
  std::string text = "{\n";
  const auto keys = poses.getMemberNames();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    text += "\"" + keys[i] + "\": " + Json::writeString(writer, poses[keys[i]]) + (i + 1 < keys.size() ? ",\n" : "\n");
  }
  text += "}\n";
  const fs::path file = posesFile();
  ASSERT_FALSE(file.empty());
  if (std::getenv("VELTRAX_REBASELINE")) {
    ASSERT_TRUE(platform::writeFileAtomic(file, text));
    return;
  }
  const auto stored = platform::readFile(file, 1 << 22);
  ASSERT_TRUE(stored) << file << " is missing; run this test with VELTRAX_REBASELINE=1";
  const std::optional<Json::Value> before = platform::parseJson(stored.value());
  ASSERT_TRUE(before) << file;
  std::string why;
  EXPECT_TRUE(samePoses(poses, *before, why))
      << why << ": the vehicles' sprites moved; run this test with VELTRAX_REBASELINE=1 and look at the "
      << "VEHICLE tab's pictures";
}

}  // namespace
