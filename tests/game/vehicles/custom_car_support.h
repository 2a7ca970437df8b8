#pragma once
// Garage cars for the vehicle tests: car files written as the garage writes
// them and selected, built from the shipped part library (or from records a
// test has changed, put back afterwards), on the vehicle test world.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameState.h"
#include "foundation/test_resources.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageFiles.h"
#include "garage/GaragePartLibrary.h"
#include "garage/PlayerCarCustom.h"
#include "support/CCUserDefault.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/core/VehicleFactory.h"

namespace vehicle_test {

inline constexpr const char* kTestCarKey = "GARAGE_CAR_7";

// The stage questions the garage car asks besides the test stage's.
struct CustomCarStage : TestStage {
  int gripKind = 0;
  bool headlights = false;
  int getGripKind() override { return gripKind; }
  bool hasHeadlights() override { return headlights; }
};

struct TestPart {
  int lib = 0;
  int type = 1;  // 1 tyre, 2 engine
  int slot = 0;
  float x = 0.0f;
  float y = 0.0f;
  std::map<std::string, int> tunes;
};

inline std::string tunesJson(const std::map<std::string, int>& tunes) {
  std::string out;
  for (const auto& [name, value] : tunes) out += ",\"" + name + "\":" + std::to_string(value);
  return out;
}

inline std::string carJson(int chassis, const std::vector<TestPart>& parts,
                           const std::map<std::string, int>& chassisTunes = {}) {
  std::string out = "{\"chassis\":{\"lib\":" + std::to_string(chassis) + ",\"type\":0" + tunesJson(chassisTunes) +
                    "},\"parts\":[";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const TestPart& p = parts[i];
    char position[96];
    std::snprintf(position, sizeof position, ",\"px\":%.4f,\"py\":%.4f", p.x, p.y);
    out += std::string(i ? "," : "") + "{\"lib\":" + std::to_string(p.lib) + position +
           ",\"slot\":" + std::to_string(p.slot) + ",\"type\":" + std::to_string(p.type) + tunesJson(p.tunes) + "}";
  }
  return out + "]}\n";
}

// The centre of the chassis's first slot of that kind (and tyre number).
inline b2Vec2 slotCentre(int chassis, int kind, int index = 0) {
  LibChassis* record = GaragePartLibrary::getInstance()->findChassis(chassis);
  if (!record) return b2Vec2(0.0f, 0.0f);
  for (const ChassisSlot& slot : record->slots) {
    if (slot.kind != kind || (kind == SLOT_TIRE && slot.index != index)) continue;
    const b2AABB box = outlineBounds(slot.shape);
    return box.GetCenter();
  }
  return b2Vec2(0.0f, 0.0f);
}

// Every part in its slot, no tune values.
inline std::string slottedCarJson(int chassis, int tire, int engine) {
  const b2Vec2 rear = slotCentre(chassis, SLOT_TIRE, 0), front = slotCentre(chassis, SLOT_TIRE, 1);
  const b2Vec2 motor = slotCentre(chassis, SLOT_ENGINE);
  return carJson(chassis, {{tire, 1, 0, rear.x, rear.y, {}},
                           {tire, 1, 1, front.x, front.y, {}},
                           {engine, 2, 0, motor.x, motor.y, {}}});
}

inline void writeSelectedCar(const std::string& bytes, const std::string& key = kTestCarKey) {
  std::ofstream(makeWritablePath(key), std::ios::binary | std::ios::trunc) << bytes;
  setGarageCarSelection(key);
}

inline std::string readBytes(const std::string& key = kTestCarKey) {
  std::ifstream in(makeWritablePath(key), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A private home, the shipped library with every part at level 0, sound
// off; records a test changes are put back in TearDown.
class CustomCarTest : public testing::Test {
 public:
  void SetUp() override {
    foundation_test::privateHome();
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    std::remove(cocos2d::CCUserDefault::sharedUserDefault()->getXMLFilePath().c_str());
    cocos2d::CCUserDefault::purgeSharedUserDefault();
    soundEnabled = false;
    selectedCarIndex = 0;
    library = GaragePartLibrary::getInstance();
    for (const auto& [id, part] : library->parts()) part->level = 0;
  }
  void TearDown() override {
    // Latest change first, so the first copy (the shipped record) wins.
    for (auto it = restores_.rbegin(); it != restores_.rend(); ++it) (*it)();
    restores_.clear();
    stage.gripKind = 0;
    stage.headlights = false;
    setGarageVehicleMaker(nullptr);
    soundEnabled = false;
    selectedCarIndex = 1;
  }
  // Each change* keeps a copy of what a test may change of the record and
  // puts it back after the test.
  LibTire& changeTire(int id) {
    LibTire* tire = library->findTire(id);
    EXPECT_NE(tire, nullptr);
    restores_.push_back([tire, properties = tire->properties, grips = tire->surfaceList, level = tire->level] {
      tire->properties = properties;
      tire->surfaceList = grips;
      tire->level = level;
    });
    return *tire;
  }
  LibChassis& changeChassis(int id) {
    LibChassis* chassis = library->findChassis(id);
    EXPECT_NE(chassis, nullptr);
    restores_.push_back([chassis, properties = chassis->properties, shape = chassis->bodyShape,
                         slots = chassis->slots, level = chassis->level] {
      chassis->properties = properties;
      chassis->bodyShape = shape;
      chassis->slots = slots;
      chassis->level = level;
    });
    return *chassis;
  }
  LibEngine& changeEngine(int id) {
    LibEngine* engine = library->findEngine(id);
    EXPECT_NE(engine, nullptr);
    const EngineCopy copy = snapshot(*engine);
    restores_.push_back([engine, copy] { restore(*engine, copy); });
    return *engine;
  }

  PlayerCarCustom& build(const std::string& bytes, float x = 0.0f, float y = 0.5f) {
    writeSelectedCar(bytes);
    cars.push_back(std::make_unique<PlayerCarCustom>(&vw.physics, layer, nullptr, &stage, cocos2d::CCPoint(x, y)));
    vw.car = cars.back().get();
    return *cars.back();
  }

  GaragePartLibrary* library = nullptr;
  VehicleWorld vw;
  CustomCarStage stage;
  cocos2d::CCNode* layer = nullptr;
  std::vector<std::unique_ptr<PlayerCarCustom>> cars;

 private:
  // What a test may change of an engine record.
  struct EngineCopy {
    std::array<PartProperty, 8> properties;
    int level, smokeType, smoke, powerCurve;
    float acceleration, speedMultiplier, exhaustX, exhaustY;
    bool hasTurboFlutter, hasExhaust;
    std::string sound, soundTurbo;
    PartOutline bodyShape;
  };
  static EngineCopy snapshot(const LibEngine& e) {
    return {e.properties,   e.level,           e.smokeType, e.smoke,    e.powerCurve,      e.acceleration,
            e.speedMultiplier, e.exhaustX,     e.exhaustY,  e.hasTurboFlutter, e.hasExhaust, e.sound,
            e.soundTurbo,   e.bodyShape};
  }
  static void restore(LibEngine& e, const EngineCopy& c) {
    e.properties = c.properties;
    e.level = c.level;
    e.smokeType = c.smokeType;
    e.smoke = c.smoke;
    e.powerCurve = c.powerCurve;
    e.acceleration = c.acceleration;
    e.speedMultiplier = c.speedMultiplier;
    e.exhaustX = c.exhaustX;
    e.exhaustY = c.exhaustY;
    e.hasTurboFlutter = c.hasTurboFlutter;
    e.hasExhaust = c.hasExhaust;
    e.sound = c.sound;
    e.soundTurbo = c.soundTurbo;
    e.bodyShape = c.bodyShape;
  }
  std::vector<std::function<void()>> restores_;
};

}  // namespace vehicle_test
