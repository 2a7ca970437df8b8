// The workbench car: a new car from a chosen chassis, a car rebuilt from its
// file, slot boxes and their tolerance, drops, replacements and moves inside
// a slot, selection, the move arrows, upgrades, the snapshot, and car files
// the library cannot show.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <string>

#include "garage/GarageChassis.h"
#include "garage/NodeCenterPoint.h"
#include "garage/PartSlot.h"
#include "platform/JsonText.h"
#include "workbench_fixture.h"

using namespace cocos2d;

namespace {

using garage_test::putCarFile;
using garage_test::WorkbenchTest;
using garage_test::wrenchPlays;

// Takes a GarageCar from a chassis choice or a car file through mounting, dropping, replacing,
// saving and copying, and checks its nodes against the definition that gets written. Three spaces
// meet here: part nodes lie in the car's space, slot boxes in the chassis's, and definitions hold
// physics positions. toChassis and toCar convert between the first two by way of world space, and
// physicsOf leads on from chassis space to physics. A drop depends on the selection, so the drop
// tests call selectPart first and read the outcome from both the return value and the result
// argument.
CCPoint toChassis(GarageCar* car, const CCPoint& carPoint) {
  return car->getChassis()->convertToNodeSpace(car->convertToWorldSpace(carPoint));
}

// The way back from toChassis. Tests pick points relative to a slot box, which lies in chassis
// space, while setPosition on a part expects the car's space.
CCPoint toCar(GarageCar* car, const CCPoint& chassisPoint) {
  return car->convertToNodeSpace(car->getChassis()->convertToWorldSpace(chassisPoint));
}

CCPoint centreOf(const CCRect& box) { return CCPoint(box.getMidX(), box.getMidY()); }

// Expects a point in chassis space, so a part's node position must go through toChassis first.
CCPoint physicsOf(GarageCar* car, const CCPoint& chassisPoint) {
  return fromNodeCenterPoint(chassisPoint, car->getChassis(), car->getChassis()->getImageScale());
}

// The index has to be below the parent's child count, as the loops that call this make sure.
CCNode* childAt(CCNode* parent, unsigned i) { return static_cast<CCNode*>(parent->getChildren()->objectAtIndex(i)); }

// Text that does not parse becomes a null value, whose parts list has size 0, so a later size
// check fails in a readable way.
Json::Value carFile(const std::string& name) {
  const auto parsed = platform::parseJson(readFile(name));
  return parsed ? *parsed : Json::Value();
}

// A macro, so that a failure names the caller's line and prints the expression itself. Both points
// are evaluated twice, once for x and once for y, so they must have no side effects. The loop that
// runs once makes it a single statement.
#define EXPECT_POINT_NEAR(a, b, tolerance)      \
  do {                                          \
    EXPECT_NEAR((a).x, (b).x, tolerance) << #a; \
    EXPECT_NEAR((a).y, (b).y, tolerance) << #a; \
  } while (0)

TEST_F(WorkbenchTest, NewCarMountsTheDefaultPartsAtTheirSlotCentresAndIsWrittenOnce) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->isNew);
  EXPECT_EQ(car->getChassisId(), 1);
  // Two tyres and an engine. The chassis is not counted among the mounted parts.
  ASSERT_EQ(car->getMountedParts().size(), 3u);
  struct Expected {
    GaragePart* part;
    int kind, index, libid;
  } expected[] = {{car->getTireAtSlot(0), SLOT_TIRE, 0, kDefaultTireId},
                  {car->getTireAtSlot(1), SLOT_TIRE, 1, kDefaultTireId},
                  {car->getEngine(), SLOT_ENGINE, 0, kDefaultEngineId}};
  for (const Expected& e : expected) {
    ASSERT_NE(e.part, nullptr);
    SCOPED_TRACE(e.index);
    ASSERT_NE(e.part->getSlot(), nullptr);
    EXPECT_EQ(e.part->getSlot()->kind, e.kind);
    EXPECT_EQ(e.part->getSlot()->index, e.index);
    // Slot and part point at each other, and both links have to agree.
    EXPECT_EQ(e.part->getSlot()->mountedPart, e.part);
    EXPECT_EQ(e.part->libPart->libid, e.libid);
    EXPECT_EQ(e.part->getDelegate(), &delegate);
    EXPECT_FALSE(e.part->isFromBar);
    const CCPoint centre = centreOf(e.part->getSlot()->getRect());
    EXPECT_POINT_NEAR(toChassis(car, e.part->getPosition()), centre, 1e-3f);
    // The tolerance is much finer than for the node position because physics coordinates are
    // small, with whole parts lying less than one unit apart.
    EXPECT_POINT_NEAR(e.part->getDef()->getPosition(), physicsOf(car, centre), 1e-5f);
    EXPECT_EQ(e.part->getDef()->getSlot(), e.index);
    // Placed tuned to the top of the part's level.
    EXPECT_EQ(e.part->getDef()->getProperty(e.part->libPart->getProperty(1)->name), e.part->libPart->level + 1);
  }
  const auto& defs = car->getDef()->partDefs;
  // The chassis has a definition of its own, chassisDef, and so does not appear in this list.
  EXPECT_EQ(defs.size(), 3u);
  // The text read back lacks the line end that toJson closes with, so it is added for the
  // comparison.
  EXPECT_EQ(readFile(kNewCarKey) + "\n", car->getDef()->toJson());
  // One sound for the whole car, not one for each of the three mounted parts.
  EXPECT_EQ(wrenchPlays(), 1);
  const auto plays = CocosDenshion::AudioTestSeam::recordedCalls();
  const auto wrench = std::find_if(plays.begin(), plays.end(), [](const auto& c) { return c.file == kWrenchSound; });
  ASSERT_NE(wrench, plays.end());
  EXPECT_FALSE(wrench->loop);
  EXPECT_FLOAT_EQ(wrench->volume, 0.5f);
  EXPECT_FLOAT_EQ(wrench->rate, 1.0f);
  EXPECT_TRUE(delegate.selected.empty());  // the workbench only carries it
}

TEST_F(WorkbenchTest, SilentWhileSoundIsOff) {
  // Switched off before the car is made, since building it is what plays the sound.
  soundEnabled = false;
  ASSERT_NE(newCar(2), nullptr);
  EXPECT_EQ(wrenchPlays(), 0);
}

TEST_F(WorkbenchTest, LoadedCarPutsItsPartsWhereTheFileSaysAndKeepsAPartWithoutASlot) {
  // px and py are physics positions. The file fills tyre slot 0 and the engine slot and leaves
  // tyre slot 1 empty, and no default part is put there: two parts are mounted, not three.
  putCarFile("GARAGE_CAR_1", R"({"chassis":{"lib":1,"type":0,"AWD":2},"parts":[)"
                             R"({"lib":12,"type":1,"px":-0.8,"py":-0.3,"slot":0,"TRACTION":3},)"
                             R"({"lib":23,"type":2,"px":0.6,"py":0.12,"slot":0},)"
                             R"({"lib":13,"type":1,"px":0.1,"py":0.2,"slot":5}]})"
                             "\n");
  GarageCar* car = placed(GarageCar::create("GARAGE_CAR_1", &delegate, false));
  ASSERT_NE(car, nullptr);
  EXPECT_FALSE(car->isNew);
  EXPECT_EQ(car->getDef()->chassisDef.getProperty("AWD"), 2);
  ASSERT_EQ(car->getMountedParts().size(), 2u);
  GarageTire* rear = car->getTireAtSlot(0);
  ASSERT_NE(rear, nullptr);
  EXPECT_EQ(rear->libPart->libid, 12);
  EXPECT_EQ(rear->getDef()->getProperty("TRACTION"), 3);
  ASSERT_NE(car->getEngine(), nullptr);
  EXPECT_EQ(car->getEngine()->libPart->libid, 23);
  const float scale = car->getChassis()->getImageScale();
  EXPECT_POINT_NEAR(toChassis(car, rear->getPosition()),
                    toNodeCenterPoint(CCPoint(-0.8f, -0.3f), car->getChassis(), scale), 1e-3f);
  // The home position starts out as the place where the part was loaded.
  EXPECT_POINT_NEAR(rear->homePosition, rear->getPosition(), 1e-6f);
  EXPECT_POINT_NEAR(rear->getDef()->getPosition(), CCPoint(-0.8f, -0.3f), 1e-6f);
  // Slot 5 is not on this chassis: the tyre is shown where it was, unmounted.
  GaragePart* loose = nullptr;
  // Neither getTireAtSlot nor getMountedParts reaches a part without a slot, so it is looked for
  // among the car's children by its library id.
  for (unsigned i = 0; i < car->getChildrenCount(); ++i)
    if (auto* part = dynamic_cast<GarageTire*>(childAt(car, i)); part && part->libPart->libid == 13) loose = part;
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->getSlot(), nullptr);
  EXPECT_EQ(std::count(car->getMountedParts().begin(), car->getMountedParts().end(), loose), 0);
  EXPECT_POINT_NEAR(toChassis(car, loose->getPosition()),
                    toNodeCenterPoint(CCPoint(0.1f, 0.2f), car->getChassis(), scale), 1e-3f);
  ASSERT_TRUE(car->save());
  const Json::Value saved = carFile("GARAGE_CAR_1");
  ASSERT_EQ(saved["parts"].size(), 3u);
  EXPECT_EQ(saved["parts"][2]["lib"].asInt(), 13);
  // The node has no slot, yet its definition keeps the number 5, so loading and saving a car does
  // not lose what the file said.
  EXPECT_EQ(saved["parts"][2]["slot"].asInt(), 5);
  // Loading and saving are silent, unlike the building of a new car.
  EXPECT_EQ(wrenchPlays(), 0);
}

// A new car needs both a stored chassis choice and a request. The first call has the choice but
// passes false, the second passes true with the choice at 0. Neither may leave a file behind.
TEST_F(WorkbenchTest, NoFileAndNoRequestGivesNoCar) {
  SaveStore::setInt(kChassisChoiceKey, 1);
  EXPECT_EQ(GarageCar::create("GARAGE_CAR_4", &delegate, false), nullptr);
  SaveStore::setInt(kChassisChoiceKey, 0);
  EXPECT_EQ(GarageCar::create("GARAGE_CAR_4", &delegate, true), nullptr);
  EXPECT_FALSE(garageFileExists("GARAGE_CAR_4"));
}

// The tolerance lies between 0.004 and 0.006 units of chassis space. Each side is tried just
// within and just beyond it, with the other coordinate kept at the middle so that only one edge
// decides.
TEST_F(WorkbenchTest, SlotBoxesHoldPointsWithinTheirToleranceOnEverySide) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GarageChassis* chassis = car->getChassis();
  PartSlot* slot = chassis->findSlot(SLOT_TIRE, 0);
  ASSERT_NE(slot, nullptr);
  GaragePart* tire = car->getTireAtSlot(0);
  GaragePart* engine = car->getEngine();
  const CCRect box = slot->getRect();
  const CCPoint mid = centreOf(box);
  const struct {
    const char* name;
    CCPoint point;
    bool inside;
  } cases[] = {
      {"right +0.004", CCPoint(box.getMaxX() + 0.004f, mid.y), true},
      {"right +0.006", CCPoint(box.getMaxX() + 0.006f, mid.y), false},
      {"left -0.004", CCPoint(box.getMinX() - 0.004f, mid.y), true},
      {"left -0.006", CCPoint(box.getMinX() - 0.006f, mid.y), false},
      {"top +0.004", CCPoint(mid.x, box.getMaxY() + 0.004f), true},
      {"top +0.006", CCPoint(mid.x, box.getMaxY() + 0.006f), false},
      {"bottom -0.004", CCPoint(mid.x, box.getMinY() - 0.004f), true},
      {"bottom -0.006", CCPoint(mid.x, box.getMinY() - 0.006f), false},
      {"centre", mid, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Compared with this one slot, so an outside point passes whether it finds nothing or some
    // other slot.
    EXPECT_EQ(chassis->findSlotAt(c.point, tire) == slot, c.inside);
  }
  // Only a part of the slot's kind fits, and a chassis fits nowhere.
  EXPECT_EQ(chassis->findSlotAt(mid, engine), nullptr);
  EXPECT_EQ(chassis->findSlotAt(mid, chassis), nullptr);
  // The engine is accepted at the middle of its own slot, so the refusal at the tyre slot comes
  // from its kind and not from the engine itself.
  EXPECT_EQ(chassis->findSlotAt(centreOf(engine->getSlot()->getRect()), engine), engine->getSlot());
  // A null slot is answered with a box of no width.
  EXPECT_EQ(PartSlot::getRect(nullptr).size.width, 0);
}

TEST_F(WorkbenchTest, SlotsAreTheOutlineBoxesOfTheRecordsTyreAndEngineShapes) {
  GarageCar* car = newCar(3);
  ASSERT_NE(car, nullptr);
  LibChassis* record = library->findChassis(3);
  const auto& slots = car->getChassis()->getSlots();
  // Counts the tyre and engine shapes only, so the chassis's slots must follow the record's order
  // with the other shapes left out.
  std::size_t next = 0;
  for (const ChassisSlot& shape : record->slots) {
    if (shape.kind != SLOT_TIRE && shape.kind != SLOT_ENGINE) continue;
    ASSERT_LT(next, slots.size());
    PartSlot* slot = slots[next++];
    EXPECT_EQ(slot->kind, shape.kind);
    EXPECT_EQ(slot->index, shape.index);
    const b2AABB bounds = outlineBounds(shape.shape);
    const CCRect box = slot->getRect();
    // Turned back into physics, the lower left corner must meet the lower bound of the shape's
    // outline, and the upper right corner the upper bound.
    EXPECT_POINT_NEAR(physicsOf(car, CCPoint(box.getMinX(), box.getMinY())),
                      CCPoint(bounds.lowerBound.x, bounds.lowerBound.y), 1e-5f);
    EXPECT_POINT_NEAR(physicsOf(car, CCPoint(box.getMaxX(), box.getMaxY())),
                      CCPoint(bounds.upperBound.x, bounds.upperBound.y), 1e-5f);
    ASSERT_NE(slot->boxSprite, nullptr);
    // boundingBox includes the sprite's scale, so this is the size as drawn and not that of the
    // picture.
    EXPECT_NEAR(slot->boxSprite->boundingBox().size.width, box.size.width, 1e-3f);
    EXPECT_NEAR(slot->boxSprite->boundingBox().size.height, box.size.height, 1e-3f);
  }
  EXPECT_EQ(next, slots.size());
  EXPECT_EQ(slots.size(), 3u);  // two tyres and an engine; driver and exhaust get none
}

// Each coordinate is clamped on its own. A point 40 to the right and 5 above the middle keeps its
// 5 and moves only to the right edge; one that is out both ways ends on the corner.
TEST_F(WorkbenchTest, ClampToSlotReturnsTheNearestPointOfTheBoxOutsideEveryEdgeAndCorner) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GaragePart* tire = car->getTireAtSlot(0);
  const CCRect box = tire->getSlot()->getRect();
  const float x0 = box.getMinX(), x1 = box.getMaxX(), y0 = box.getMinY(), y1 = box.getMaxY();
  const CCPoint mid = centreOf(box);
  const struct {
    const char* name;
    CCPoint point, expected;
  } cases[] = {
      {"inside", CCPoint(mid.x + 3, mid.y - 2), CCPoint(mid.x + 3, mid.y - 2)},
      {"right", CCPoint(x1 + 40, mid.y + 5), CCPoint(x1, mid.y + 5)},
      {"left", CCPoint(x0 - 40, mid.y - 5), CCPoint(x0, mid.y - 5)},
      {"top", CCPoint(mid.x + 7, y1 + 30), CCPoint(mid.x + 7, y1)},
      {"bottom", CCPoint(mid.x - 7, y0 - 30), CCPoint(mid.x - 7, y0)},
      {"top right", CCPoint(x1 + 25, y1 + 25), CCPoint(x1, y1)},
      {"top left", CCPoint(x0 - 25, y1 + 25), CCPoint(x0, y1)},
      {"bottom right", CCPoint(x1 + 25, y0 - 25), CCPoint(x1, y0)},
      {"bottom left", CCPoint(x0 - 25, y0 - 25), CCPoint(x0, y0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // clampToSlot takes and returns points in the car's space while the table is in chassis space,
    // hence a conversion on each side and a wider tolerance.
    const CCPoint clamped = car->clampToSlot(tire, toCar(car, c.point));
    EXPECT_POINT_NEAR(toChassis(car, clamped), c.expected, 1e-2f);
  }
}

TEST_F(WorkbenchTest, ANewTyreDroppedInTheSelectedSlotReplacesTheOldOneWhereItWasLetGo) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GaragePart* old = car->getTireAtSlot(0);
  // The replacement takes the old tyre out of the car, which could free it. This reference keeps
  // it alive for the checks on its parent and slot, and is given back after them.
  old->retain();
  car->selectPart(old);
  GarageTire* fresh = GarageTire::create(library->findTire(14), &delegate);
  ASSERT_NE(fresh, nullptr);
  fresh->isFromBar = true;
  // Gives the tyre a definition of its own, which it owns until a successful drop passes it to the
  // car.
  fresh->buildDef();
  car->addChild(fresh);
  const CCRect box = old->getSlot()->getRect();
  // A quarter across and 70 percent up, well away from the centre, so that keeping the drop point
  // and snapping to the centre give different results.
  const CCPoint dropAt(box.getMinX() + box.size.width * 0.25f, box.getMinY() + box.size.height * 0.7f);
  fresh->setPosition(toCar(car, dropAt));
  int result = -1;
  EXPECT_TRUE(car->dropPart(fresh, result));
  EXPECT_EQ(result, DROP_PLACED);
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_EQ(old->getSlot(), nullptr);
  old->release();
  EXPECT_EQ(car->getTireAtSlot(0), fresh);
  EXPECT_EQ(car->getSelected(), fresh);
  EXPECT_EQ(car->getMountedParts().size(), 3u);
  const auto& defs = car->getDef()->partDefs;
  // Still three: the old tyre's definition went out as the new one came in.
  EXPECT_EQ(defs.size(), 3u);
  EXPECT_NE(std::find(defs.begin(), defs.end(), fresh->getDef()), defs.end());
  EXPECT_FALSE(fresh->ownsDef());
  EXPECT_POINT_NEAR(fresh->getDef()->getPosition(), physicsOf(car, dropAt), 1e-4f);
  // Guards the check above, which would prove little if the drop point lay close to the slot's
  // centre.
  EXPECT_GT(std::abs(fresh->getDef()->getPosition().x - physicsOf(car, centreOf(box)).x), 0.01f);
  // One play for the new car and one for the drop.
  EXPECT_EQ(wrenchPlays(), 2);
}

TEST_F(WorkbenchTest, AMountedPartMovedInsideItsSlotKeepsItsNewPlace) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GaragePart* engine = car->getEngine();
  car->selectPart(engine);
  const CCRect box = engine->getSlot()->getRect();
  // Two units in from the lower right corner, so still inside the box.
  const CCPoint to(box.getMaxX() - 2, box.getMinY() + 2);
  engine->setPosition(toCar(car, to));
  int result = -1;
  EXPECT_TRUE(car->dropPart(engine, result));
  EXPECT_EQ(result, DROP_PLACED);
  // The slot is already taken by this same engine, and the drop must not remove it as if it were
  // being replaced.
  EXPECT_EQ(car->getMountedParts().size(), 3u);
  EXPECT_POINT_NEAR(engine->getDef()->getPosition(), physicsOf(car, to), 1e-4f);
}

TEST_F(WorkbenchTest, DropsOutsideTheSelectedSlotChangeNothing) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GaragePart* rear = car->getTireAtSlot(0);
  GarageEngine* engine = GarageEngine::create(library->findEngine(23), &delegate);
  GarageTire* tire = GarageTire::create(library->findTire(14), &delegate);
  ASSERT_TRUE(engine && tire);
  // Both parts serve several cases. That works because a refused drop leaves them unmounted, with
  // their own definitions.
  for (GaragePart* part : {static_cast<GaragePart*>(engine), static_cast<GaragePart*>(tire)}) {
    part->isFromBar = true;
    part->buildDef();
    car->addChild(part);
  }
  const CCPoint rearCentre = centreOf(rear->getSlot()->getRect());
  const CCPoint frontCentre = centreOf(car->getTireAtSlot(1)->getSlot()->getRect());
  const struct {
    const char* name;
    GaragePart* selected;
    GaragePart* part;
    CCPoint at;
    // With a tyre selected a refusal sets DROP_NOT_PLACED. With the chassis or nothing selected
    // the argument is not written, and the -1 it came in with remains.
    int result;
  } cases[] = {
      {"engine on a tyre slot", rear, engine, rearCentre, DROP_NOT_PLACED},
      {"tyre in no slot", rear, tire, CCPoint(-300, 900), DROP_NOT_PLACED},
      {"tyre in another slot", rear, tire, frontCentre, DROP_NOT_PLACED},
      {"chassis selected", car->getChassis(), tire, rearCentre, -1},
      {"nothing selected", nullptr, tire, rearCentre, -1},
  };
  // The whole definition as text, so that a change to any saved value shows up and not only a
  // change in the number of parts.
  const std::string before = car->getDef()->toJson();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    car->selectPart(c.selected);
    c.part->setPosition(toCar(car, c.at));
    int result = -1;
    EXPECT_FALSE(car->dropPart(c.part, result));
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(car->getDef()->toJson(), before);
    EXPECT_EQ(car->getMountedParts().size(), 3u);
    // The car did not take over the definition, so it is still the part's own.
    EXPECT_TRUE(c.part->ownsDef());
  }
  EXPECT_EQ(wrenchPlays(), 1);  // the new car's only
}

TEST_F(WorkbenchTest, ReplacePartPutsTheNewPartWhereTheOldOneWas) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GaragePart* old = car->getEngine();
  // Both positions are copied first, because the old engine leaves the car during the replacement
  // and may no longer exist after it.
  const CCPoint oldPosition = old->getPosition();
  const CCPoint oldPhysics = old->getDef()->getPosition();
  GarageEngine* fresh = GarageEngine::create(library->findEngine(25), &delegate);
  ASSERT_NE(fresh, nullptr);
  car->addChild(fresh);
  // No selection, position or buildDef comes before this call. The slot index picks the place, and
  // the new engine gets the old one's position together with a definition of its own.
  EXPECT_TRUE(car->replacePart(fresh, 0));
  EXPECT_EQ(car->getEngine(), fresh);
  EXPECT_POINT_NEAR(fresh->getPosition(), oldPosition, 1e-4f);
  ASSERT_NE(fresh->getDef(), nullptr);
  EXPECT_EQ(fresh->getDef()->getId(), 25);
  EXPECT_POINT_NEAR(fresh->getDef()->getPosition(), oldPhysics, 1e-4f);
  EXPECT_EQ(car->getDef()->getEngines().size(), 1u);
  EXPECT_EQ(car->getDef()->getEngines()[0]->getId(), 25);
  EXPECT_EQ(wrenchPlays(), 2);
  // No tyre slot 4 on a jeep, and a part without a record fits nowhere.
  GarageTire* tire = GarageTire::create(library->findTire(11), &delegate);
  car->addChild(tire);
  EXPECT_FALSE(car->replacePart(tire, 4));
  EXPECT_EQ(car->getDef()->getTires().size(), 2u);
}

// An arrow drops from 255 to 50 when the part is close to the edge it points at. The limit lies
// between the two last cases: 0.2 units from the left edge fades the arrow, 0.5 does not.
TEST_F(WorkbenchTest, MoveArrowsFadeNearTheEdgeTheyPointAt) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GaragePart* tire = car->getTireAtSlot(1);
  car->selectPart(tire);
  const CCRect box = tire->getSlot()->getRect();
  const CCPoint mid = centreOf(box);
  const struct {
    const char* name;
    CCPoint at;
    // The table rows are filled by position, so this order has to match the four numbers in each
    // of them.
    GLubyte down, right, left, up;
  } cases[] = {
      {"centre", mid, 255, 255, 255, 255},
      {"bottom edge", CCPoint(mid.x, box.getMinY()), 50, 255, 255, 255},
      {"right edge", CCPoint(box.getMaxX(), mid.y), 255, 50, 255, 255},
      {"left edge", CCPoint(box.getMinX(), mid.y), 255, 255, 50, 255},
      {"top edge", CCPoint(mid.x, box.getMaxY()), 255, 255, 255, 50},
      {"near the left edge", CCPoint(box.getMinX() + 0.2f, mid.y), 255, 255, 50, 255},
      {"just off the left edge", CCPoint(box.getMinX() + 0.5f, mid.y), 255, 255, 255, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tire->setPosition(toCar(car, c.at));
    // Called again after every move, because the opacities are checked against the place the tyre
    // has just been given.
    car->showMoveArrows(true);
    ASSERT_TRUE(car->arrowDown && car->arrowRight && car->arrowLeft && car->arrowUp);
    EXPECT_EQ(car->arrowDown->getOpacity(), c.down);
    EXPECT_EQ(car->arrowRight->getOpacity(), c.right);
    EXPECT_EQ(car->arrowLeft->getOpacity(), c.left);
    EXPECT_EQ(car->arrowUp->getOpacity(), c.up);
  }
  const CCPoint at = tire->getPosition();
  // getContentSize ignores the scale, so it is multiplied in to get the width as drawn. A tyre
  // drawn 60 wide would have its arrows 30 + 20 = 50 from its centre.
  const float w = tire->getContentSize().width * tire->getScaleX();
  EXPECT_POINT_NEAR(car->arrowRight->getPosition(), CCPoint(at.x + w / 2 + 20, at.y), 1e-3f);
  EXPECT_POINT_NEAR(car->arrowLeft->getPosition(), CCPoint(at.x - w / 2 - 20, at.y), 1e-3f);
  EXPECT_TRUE(car->arrowUp->isVisible());
  car->showMoveArrows(false);
  EXPECT_FALSE(car->arrowUp->isVisible());
  // The chassis has no slot: every arrow is faded.
  car->selectPart(car->getChassis());
  car->showMoveArrows(true);
  for (CCSprite* arrow : {car->arrowDown, car->arrowRight, car->arrowLeft, car->arrowUp})
    EXPECT_EQ(arrow->getOpacity(), 50);
}

TEST_F(WorkbenchTest, SelectingAPartDimsTheOthersAndShowsOnlyItsSlot) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GaragePart* engine = car->getEngine();
  car->selectPart(engine);
  EXPECT_EQ(car->getSelected(), engine);
  EXPECT_FALSE(engine->isDimmed());
  EXPECT_EQ(engine->getOpacity(), 255);
  // The selected part is lifted above the others, which stay at the order of their kind.
  EXPECT_EQ(engine->getZOrder(), kSelectedPartZOrder);
  for (GaragePart* other :
       {static_cast<GaragePart*>(car->getTireAtSlot(0)), static_cast<GaragePart*>(car->getTireAtSlot(1))}) {
    EXPECT_TRUE(other->isDimmed());
    EXPECT_EQ(other->getOpacity(), kDimmedPartOpacity);
    EXPECT_EQ(other->getZOrder(), kTireZOrder);
    EXPECT_FALSE(other->getSlot()->highlighted);
    EXPECT_FALSE(other->getSlot()->boxSprite->isVisible());
  }
  EXPECT_EQ(car->getChassis()->getZOrder(), kChassisZOrder);
  EXPECT_TRUE(car->getChassis()->isDimmed());
  EXPECT_TRUE(engine->getSlot()->highlighted);
  EXPECT_TRUE(engine->getSlot()->boxSprite->isVisible());

  // Moving the selection brings the engine back down to its own order. The chassis sits in no
  // slot, so no box is lit.
  car->selectPart(car->getChassis());
  EXPECT_EQ(car->getChassis()->getZOrder(), kSelectedPartZOrder);
  EXPECT_EQ(engine->getZOrder(), kEngineZOrder);
  for (PartSlot* slot : car->getChassis()->getSlots()) EXPECT_FALSE(slot->highlighted);
}

TEST_F(WorkbenchTest, FocusHighlightLightsTheSlotOrGreysAPartWithoutOne) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GaragePart* tire = car->getTireAtSlot(0);
  car->selectPart(tire);
  car->setFocusHighlight(true);
  EXPECT_EQ(tire->getSlot()->boxSprite->getOpacity(), 128);
  EXPECT_TRUE(tire->getSlot()->lightOutline);
  // The focus is taken away before the selection changes, so the slot's return to full opacity is
  // seen on the same tyre.
  car->setFocusHighlight(false);
  EXPECT_EQ(tire->getSlot()->boxSprite->getOpacity(), 255);
  EXPECT_FALSE(tire->getSlot()->lightOutline);
  car->selectPart(car->getChassis());
  car->setFocusHighlight(true);
  // Without a slot box to light, the chassis itself turns grey, and goes back to white when the
  // focus leaves.
  EXPECT_EQ(car->getChassis()->getColor().r, 128);
  EXPECT_EQ(car->getChassis()->getColor().b, 128);
  car->setFocusHighlight(false);
  EXPECT_EQ(car->getChassis()->getColor().g, 255);
}

TEST_F(WorkbenchTest, ATouchFindsThePartNotDimmedBeforeADimmedOneThenTheChassis) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GaragePart* rear = car->getTireAtSlot(0);
  GaragePart* front = car->getTireAtSlot(1);
  // Only the node is moved. With both tyres under one point, dimming is what decides between them.
  front->setPosition(rear->getPosition());  // the two tyres now overlap
  car->selectPart(front);
  EXPECT_EQ(car->partAtPoint(rear->getPosition()), front);
  // This dims both tyres. The chassis is searched after the mounted parts even while it is the
  // selected one.
  car->selectPart(car->getChassis());
  EXPECT_EQ(car->partAtPoint(rear->getPosition()), rear);  // both dimmed: the first
  // The middle of the chassis picture at 60 percent of its height, a point where no mounted part
  // answers.
  const CCPoint body = toCar(
      car, CCPoint(car->getChassis()->getContentSize().width / 2, car->getChassis()->getContentSize().height * 0.6f));
  EXPECT_EQ(car->partAtPoint(body), car->getChassis());
  EXPECT_EQ(car->partAtPoint(CCPoint(-5000, -5000)), nullptr);
  // Through a real touch: view coordinates run down from the top.
  harness->drawFrame();
  const CCPoint world = car->convertToWorldSpace(car->getEngine()->getPosition());
  CCTouch touch;
  touch.setTouchInfo(0, world.x, harness->height() - world.y);
  EXPECT_EQ(car->partAtTouch(&touch), car->getEngine());
}

TEST_F(WorkbenchTest, AnUpgradeRetunesEveryCopyOfThePartAndOnlyThose) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  LibTire* record = library->findTire(kDefaultTireId);
  // Both tyres share this record, so the new level counts for both although only one is passed on.
  // Level 2 tunes them to 3.
  record->level = 2;
  car->refreshPartsOf(car->getTireAtSlot(0));
  EXPECT_EQ(car->getTireAtSlot(0)->getDef()->getProperty("TRACTION"), 3);
  EXPECT_EQ(car->getTireAtSlot(1)->getDef()->getProperty("TRACTION"), 3);
  // The engine has another record and keeps its own level + 1.
  EXPECT_EQ(car->getEngine()->getDef()->getProperty("TORQUE"), library->findEngine(kDefaultEngineId)->level + 1);
  library->findChassis(1)->level = 1;
  car->refreshPartsOf(car->getChassis());
  EXPECT_EQ(car->getDef()->chassisDef.getProperty("AWD"), 2);
  // A chassis with a different library id must leave this car's tuning alone, so AWD stays at the
  // 2 that level 1 gave it.
  car->refreshPartsOf(GarageChassis::create(library->findChassis(2), nullptr));  // not this car's chassis
  EXPECT_EQ(car->getDef()->chassisDef.getProperty("AWD"), 2);
}

TEST_F(WorkbenchTest, ATyreKeepsItsSizeUnlessItsSizeCanBeTunedThenGrowsAStepPerValue) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GarageTire* tire = car->getTireAtSlot(0);
  LibTire* record = tire->getTire();
  const float width = static_cast<float>(tire->getTexture()->getPixelsWide());
  // The shipped SIZE has no steps: a refresh must not shrink the tyre away.
  EXPECT_FLOAT_EQ(tire->getScale(), 2 * 128 / width * record->properties[0].value);
  // Replaces the fixed size with one that can be tuned from 0.3. With a step of 0.05 and a picture
  // 256 wide, value 1 would give a scale of 0.35 and value 2 one of 0.40.
  record->properties[0] = PartProperty{"SIZE", 0.4f, 0.3f, 0.6f, true};
  const float step = record->getLevelStep(record->properties[0]);
  tire->getDef()->setProperty("SIZE", 1);
  // False asks for no animation, so the scale can be read straight away.
  tire->refresh(false);
  const float one = tire->getScale();
  tire->getDef()->setProperty("SIZE", 2);
  tire->refresh(false);
  EXPECT_NEAR(tire->getScale() - one, step * 256 / width, 1e-5f);
  EXPECT_NEAR(one, 2 * 128 / width * (0.3f + step), 1e-5f);
}

TEST_F(WorkbenchTest, RefreshSpinsAPartAndBlinksTheChassis) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  GaragePart* engine = car->getEngine();
  engine->refresh(true);
  EXPECT_EQ(engine->numberOfRunningActions(), 1u);
  car->getChassis()->refresh(true);
  EXPECT_EQ(car->getChassis()->numberOfRunningActions(), 1u);
  // Four frames are about 0.07 seconds, early enough to catch the chassis while it darkens. The 40
  // that follow leave time for both animations to end.
  for (int i = 0; i < 4; ++i) harness->updateFrame(1.0 / 60);
  EXPECT_LT(car->getChassis()->getColor().r, 200);  // on its way to dark grey
  for (int i = 0; i < 40; ++i) harness->updateFrame(1.0 / 60);
  EXPECT_EQ(car->getChassis()->getColor().r, 255);
  // The chassis only changes colour; it must not turn the way the engine does.
  EXPECT_EQ(car->getChassis()->getRotation(), 0);
  // A finished spin may stand at 360 rather than 0, so only the remainder of a full turn is
  // compared.
  EXPECT_NEAR(std::fmod(engine->getRotation(), 360.0f), 0, 1e-3f);
}

TEST_F(WorkbenchTest, SnapshotLaysTheCopiesOutFromItsLowerLeftCorner) {
  GarageCar* car = newCar(1);
  ASSERT_NE(car, nullptr);
  CCNode* snapshot = car->createSnapshot();
  ASSERT_NE(snapshot, nullptr);
  // The chassis and the three mounted parts.
  EXPECT_EQ(snapshot->getChildrenCount(), 4u);
  const CCSize size = car->getBoundingSize();
  EXPECT_FLOAT_EQ(snapshot->getContentSize().width, size.width);
  EXPECT_FLOAT_EQ(snapshot->getContentSize().height, size.height);
  EXPECT_FLOAT_EQ(snapshot->getAnchorPoint().x, 0.5f);
  // The extremes start far outside any real box, so the first child replaces all four. After the
  // loop they frame all the copies together.
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  for (unsigned i = 0; i < snapshot->getChildrenCount(); ++i) {
    const CCRect box = childAt(snapshot, i)->boundingBox();
    left = std::min(left, box.getMinX());
    bottom = std::min(bottom, box.getMinY());
    right = std::max(right, box.getMaxX());
    top = std::max(top, box.getMaxY());
  }
  EXPECT_NEAR(left, 0, 1e-2f);
  EXPECT_NEAR(bottom, 0, 1e-2f);
  // With the lower left corner at 0, the far edges must equal the content size, so the snapshot
  // has no spare margin and cuts nothing off.
  EXPECT_NEAR(right, size.width, 1e-2f);
  EXPECT_NEAR(top, size.height, 1e-2f);
  // The copies keep the car's look: same scales, same offsets from the chassis.
  auto* body = dynamic_cast<GarageChassis*>(snapshot->getChildren()->objectAtIndex(0));
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->getScale(), car->getChassis()->getScale());
  for (CCSprite* arrowless : {static_cast<CCSprite*>(body)}) EXPECT_EQ(arrowless->getZOrder(), kChassisZOrder);
  for (PartSlot* slot : body->getSlots()) EXPECT_FALSE(slot->highlighted);
  for (unsigned i = 1; i < snapshot->getChildrenCount(); ++i) {
    auto* copy = static_cast<GaragePart*>(snapshot->getChildren()->objectAtIndex(i));
    // Child 0 is the chassis, so copy i belongs to mounted part i - 1: the snapshot keeps the
    // car's order.
    GaragePart* original = car->getMountedParts()[i - 1];
    EXPECT_FLOAT_EQ(copy->getScale(), original->getScale());
    // Distances from the chassis are compared instead of positions, since the layout shifts all
    // the copies by the same amount.
    EXPECT_POINT_NEAR(copy->getPosition() - body->getPosition(),
                      original->getPosition() - car->getChassis()->getPosition(), 1e-3f);
  }
}

}  // namespace
