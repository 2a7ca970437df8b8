// The sensor body builder and the section registry: outlines the physics
// refuses make no body and no object (they used to go straight to the
// polygon shape, which stops the program on them), outlines of up to 16
// points are taken, the stretch keeps the area centroid, and the block
// sections reach every sensor by its name.
#include <cmath>
#include <string>
#include <vector>

#include "gameplay/sensors/CameraControlSensor.h"
#include "gameplay/sensors/FlameTrap.h"
#include "gameplay/sensors/JumpDistanceSensor.h"
#include "gameplay/sensors/NitroControlSensor.h"
#include "gameplay/sensors/SensorArea.h"
#include "gameplay/sensors/SensorCreators.h"
#include "gameplay/sensors/TrapSensor.h"
#include "sensor_support.h"
#include "world/ObjectFactory.h"

using namespace cocos2d;
using sensors_test::SensorWorld;

namespace {

// The angle grows with the index, so the corners run counter-clockwise, the winding the physics
// accepts. Corner 0 lies straight to the right of the centre: regular(4, 1) gives (1,0), (0,1),
// (-1,0) and (0,-1), up to rounding.
std::vector<CCPoint> regular(int corners, float radius, CCPoint centre = CCPoint(0, 0)) {
  std::vector<CCPoint> points;
  for (int i = 0; i < corners; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
    points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
  }
  return points;
}

using SensorBodyTest = SensorWorld;

// Each outline goes both to createSensorBody directly and through the four outline sensors,
// because both ways have to answer with null. The body count is compared after the whole loop, so
// a body left behind by any one of these calls shows up there.
TEST_F(SensorBodyTest, OutlinesThePhysicsRefusesGiveNullAndLeaveNoBody) {
  struct Case {
    const char* why;
    std::vector<CCPoint> outline;
  };
  // Each outline breaks one rule. With y pointing up, (0,0), (0,2), (2,2), (2,0) runs clockwise.
  // The dent of the non-convex outline is the corner (1,1), and seventeen points are one more than
  // the sixteen that are taken.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"two points", {{0, 0}, {1, 0}}},
      {"on one line", {{0, 0}, {1, 1}, {2, 2}}},
      {"clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}},
      {"not convex", {{0, 0}, {4, 0}, {1, 1}, {4, 4}, {0, 4}}},
      {"seventeen points", regular(17, 3.0f)},
      {"a repeated corner", {{0, 0}, {2, 0}, {2, 0}, {2, 2}}},
      {"not finite", {{0, 0}, {INFINITY, 0}, {1, 1}}},
  };
  const int bodies = physics->world->GetBodyCount();
  for (const Case& c : cases) {
    // The odd starting value is a marker: a refused call must leave the caller's centroid as it
    // was, and a zero start could not tell that from a centroid written as (0,0).
    CCPoint centroid(-7, -7);
    EXPECT_EQ(createSensorBody(CCPoint(5, 5), c.outline, physics->world, centroid, 1.0f, c.why), nullptr) << c.why;
    EXPECT_TRUE(centroid.equals(CCPoint(-7, -7))) << c.why;
    // The camera sensor is tried with and without a vertical stretch, so a bad outline has to be
    // refused on both ways through its setup.
    for (const char* params : {"", R"({"yScale":3})"})
      EXPECT_EQ(CameraControlSensor::create(CCPoint(5, 5), c.outline, physics.get(), layer, params), nullptr) << c.why;
    EXPECT_EQ(TrapSensor::create(CCPoint(5, 5), c.outline, physics.get(), layer, ""), nullptr) << c.why;
    EXPECT_EQ(NitroControlSensor::create(CCPoint(5, 5), c.outline, physics.get(), layer, ""), nullptr) << c.why;
    EXPECT_EQ(JumpDistanceSensor::create(CCPoint(5, 5), c.outline, physics.get(), layer, ""), nullptr) << c.why;
  }
  EXPECT_EQ(physics->world->GetBodyCount(), bodies);
  // The outline here is a good one, so the null can only come from the missing world.
  CCPoint unused;
  EXPECT_EQ(createSensorBody(CCPoint(0, 0), regular(4, 1.0f), nullptr, unused, 1.0f), nullptr) << "no world";
}

TEST_F(SensorBodyTest, SixteenPointOutlinesAreTakenWholeAsTheSensorArea) {
  // All three counts are above eight, the vertex limit of a stock Box2D polygon. The checks below
  // therefore walk the whole fixture list and do not assume that one fixture holds the area.
  for (int corners : {9, 12, 16}) {
    CCPoint centroid;
    b2Body* body = createSensorBody(CCPoint(10, 0), regular(corners, 2.0f, CCPoint(1, 3)), physics->world, centroid,
                                    1.0f, "round");
    ASSERT_NE(body, nullptr) << corners;
    // The centroid comes back in the outline's own coordinates: the ring is centred on (1,3), and
    // the body position (10,0) is not added to it.
    EXPECT_NEAR(centroid.x, 1.0f, 1e-4f) << corners;
    EXPECT_NEAR(centroid.y, 3.0f, 1e-4f) << corners;
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_TRUE(body->GetPosition() == b2Vec2(10, 0));
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), nullptr) << "the caller sets it";
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      EXPECT_TRUE(f->IsSensor());
      EXPECT_EQ(f->GetFilterData().categoryBits, 0x0100);
      EXPECT_EQ(f->GetFilterData().maskBits, 0x0828);
      EXPECT_EQ(f->GetFilterData().groupIndex, 0);
      EXPECT_FLOAT_EQ(f->GetDensity(), 0.0f);
    }
    // Every point of the outline is inside the area.
    for (const CCPoint& p : regular(corners, 1.9f, CCPoint(11, 3))) {
      // The probe points lie at radius 1.9 in the same directions as the corners at 2.0, which
      // keeps them just off the border, where rounding could decide. Their centre (11,3) is the
      // body position (10,0) plus the ring's centre (1,3). One fixture containing the point is
      // enough.
      bool inside = false;
      for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) inside = inside || f->TestPoint(b2Vec2(p.x, p.y));
      EXPECT_TRUE(inside) << corners << " at " << p.x << "," << p.y;
    }
    physics->world->DestroyBody(body);
  }
}

// The parallel sides are 6 and 2 long and 3 apart, so the area centroid lies at (6 + 2 x 2) / (6 +
// 2) = 1.25 above the long side. A stretch about that point must leave the centroid in place.
TEST_F(SensorBodyTest, TheStretchIsAboutTheAreaCentroidNotThePointAverage) {
  // A trapezium: its area centroid lies lower than its corners' average.
  const std::vector<CCPoint> trapezium{{0, 0}, {6, 0}, {4, 3}, {2, 3}};
  CCPoint plain, stretched;
  b2Body* a = createSensorBody(CCPoint(0, 0), trapezium, physics->world, plain, 1.0f);
  b2Body* b = createSensorBody(CCPoint(0, 0), trapezium, physics->world, stretched, 3.0f);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(plain.y, 1.25f, 1e-4f) << "the corners' average is 1.5";
  EXPECT_NEAR(stretched.y, plain.y, 1e-4f);
  EXPECT_NEAR(stretched.x, plain.x, 1e-4f);
  // Stretched by 3 about 1.25, the bottom goes to 1.25 - 3.75 = -2.5 and the top to 1.25 + 5.25 =
  // 6.5. About the corners' average of 1.5 they would be -3 and 6, well outside the tolerance. The
  // 0.02 leaves room for the thin skin Box2D adds around polygons.
  const b2AABB box = sensors_test::bodyBox(b);
  EXPECT_NEAR(box.lowerBound.y, plain.y - 3.0f * plain.y, 0.02f);
  EXPECT_NEAR(box.upperBound.y, plain.y + 3.0f * (3.0f - plain.y), 0.02f);
}

TEST_F(SensorBodyTest, TheSectionsReachEachSensorByItsName) {
  // The factory is shared by the whole program and registration keeps a creator that is already
  // there, so the names are emptied first. Otherwise a leftover creator could pass for the one
  // registered here.
  for (const char* name : {"TrapSensor", "CameraControlSensor", "JumpDistanceSensor", "FlameTrap", "NitroControlSensor"})
    ObjectFactory::shared().replace(name, nullptr);
  registerSensorCreators();
  ObjectPlacement p;
  p.host = layer;
  p.physicsWorld = physics.get();
  p.world = physics->world;
  p.origin = CCPoint(200, 10);
  p.position = CCPoint(277, 10.3f);
  p.vertices = {{5, -1}, {35, -1}, {35, 9}, {5, 9}};
  p.params = R"({"enableNitro":true,"wideZoomArea":true,"yScale":1.2})";
  p.sectionIndex = 4;
  p.name = "s_area0";
  // Builds one object by name, checks that it comes back as a node and not in the object slot, and
  // hands it to root. TearDown empties root while the physics world still exists, so the bodies go
  // in the right order.
  auto made = [&](const char* name) {
    CreatedObject object = ObjectFactory::shared().create(name, p);
    EXPECT_EQ(object.object, nullptr) << name;
    if (object.node) root->addChild(object.node);
    return object.node;
  };
  // A dynamic_cast of null is null, so a refused object and one of the wrong class both fail here.
  EXPECT_NE(dynamic_cast<TrapSensor*>(made("TrapSensor")), nullptr);
  EXPECT_NE(dynamic_cast<JumpDistanceSensor*>(made("JumpDistanceSensor")), nullptr);
  auto* nitro = dynamic_cast<NitroControlSensor*>(made("NitroControlSensor"));
  ASSERT_NE(nitro, nullptr);
  EXPECT_TRUE(nitro->enablesNitro());
  auto* camera = dynamic_cast<CameraControlSensor*>(made("CameraControlSensor"));
  ASSERT_NE(camera, nullptr);
  // The outline's middle is (20,4), and the origin (200,10) makes that (220,14). The stretch of
  // 1.2 is about the centroid and does not move it. The record's own position (277,10.3) is far
  // off, so using it by mistake would show.
  EXPECT_TRUE(sensors_test::near(camera->getPosition(), CCPoint(220, 14))) << "outlines are around the section origin";
  auto* flame = dynamic_cast<FlameTrap*>(made("FlameTrap"));
  ASSERT_NE(flame, nullptr);
  EXPECT_TRUE(flame->getPosition().equals(p.position)) << "the flame stands on its record's point";

  // A refused outline: nothing is placed, for every outline sensor.
  p.vertices = {{0, 0}, {1, 0}};
  // The flame is left out because it needs no outline; the drive tests build it with an empty one.
  for (const char* name : {"TrapSensor", "CameraControlSensor", "JumpDistanceSensor", "NitroControlSensor"})
    EXPECT_EQ(made(name), nullptr) << name;

  // Tests' own creators come first.
  int own = 0;
  ObjectFactory::shared().replace("TrapSensor", [&own](const ObjectPlacement&) {
    ++own;
    return CreatedObject{};
  });
  // Registering a second time must not displace the counting creator, so the create call below has
  // to reach it.
  registerSensorCreators();
  ObjectFactory::shared().create("TrapSensor", p);
  EXPECT_EQ(own, 1);
  // The creator holds a reference to the local counter, so it must leave the shared factory before
  // this function returns.
  ObjectFactory::shared().replace("TrapSensor", nullptr);
}

}  // namespace
