// Contact routing. Runs inside the physics step: pick-ups are only marked
// and queued for the tick, never destroyed here.
#include <algorithm>

#include <b2compat/b2compat.h>

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/StageIds.h"
#include "gameplay/AchievementReports.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "world/AchievementIds.h"
#include "objects/Collectable.h"
#include "objects/Package.h"
#include "objects/ParticleSensor.h"
#include "objects/Sensor.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/RunEvents.h"
#include "world/GameComponent.h"
#include "world/Stage.h"
#include "world/WorldObjectHooks.h"

using namespace cocos2d;

namespace {
// Sorts each contact by the type and subtype of the two bodies' objects and passes it to the
// pick-up, sensor, vehicle or stage-specific handling. PreSolve is the entry for touching and
// collecting, PostSolve for the strength of a hit. The same contact can come back step after step,
// so collected items are kept in lists that stop a coin or gem from paying twice. The sound timers
// set here are counted down by the frame update.
constexpr int kVehicleType = 8;
constexpr int kCoinLike = 2;
constexpr int kFuelLike = 4;
constexpr int kGemSubtype = 16;
constexpr int kCarrotSubtype = 14;
constexpr int kQuestGoalSubtype = 17;
// The mask covers 0x8000, 0x2000, 0x400, 0x200, 0x100, 0x80 and 0x40, which includes girders,
// wrecks, liquid, trigger fields and zombies. Pick-ups (2 and 4) and the vehicle (8) lie outside
// it.
constexpr int kObstacleMask = 0xA7C0;
constexpr int kLoopSubtype = 1;
constexpr int kBeltSubtype = 13;
constexpr int kGirderType = 0x40;
constexpr int kWreckType = 0x2000;
constexpr int kWreckSubtype = 2;
constexpr int kLiquidType = 0x200;
constexpr int kZombieType = 0x8000;
constexpr int kPresentSubtype = 6;
constexpr int kTriggerFieldType = 0x100;
constexpr int kTriggerFieldSubtype = 7;
constexpr float kCoinThrottle = 0.1f;
constexpr float kRefuelThrottle = 0.5f;

// The object is stored on the body, so fixtures of one body share it.
PhysicsObject* objectOf(b2Fixture* fixture) { return b2compat::getUserData<PhysicsObject>(fixture->GetBody()); }

void playEffect(const char* file, float volume) {
  if (soundEnabled && file) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(file, false, volume, 1.0f);
}

// The vehicle's fixture and the other one, vehicle on fixture A first.
bool splitVehicleContact(b2Contact* contact, b2Fixture*& vehicle, b2Fixture*& other) {
  PhysicsObject* a = objectOf(contact->GetFixtureA());
  PhysicsObject* b = objectOf(contact->GetFixtureB());
  // With vehicles on both sides, fixture A counts as the vehicle. The result is true only if the
  // other body carries an object too, which lets callers use it without a null check.
  if (a && a->getType() == kVehicleType) {
    vehicle = contact->GetFixtureA();
    other = contact->GetFixtureB();
    return b != nullptr;
  }
  if (b && b->getType() == kVehicleType) {
    vehicle = contact->GetFixtureB();
    other = contact->GetFixtureA();
    return a != nullptr;
  }
  return false;
}
}  // namespace

void GameContentLayer::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
  (void)oldManifold;
  handleObjectContact(contact);
  if (stage && stage->hasZombieContacts()) onZombieContact(contact);
  if (stage && stage->hasTriggerContacts()) onPresentContact(contact);
  if (stage && stage->hasConveyorBelts()) {
    PhysicsObject* a = objectOf(contact->GetFixtureA());
    PhysicsObject* b = objectOf(contact->GetFixtureB());
    if (a && b) {
      PhysicsObject* belt = a->getSubtype() == kBeltSubtype ? a : b->getSubtype() == kBeltSubtype ? b : nullptr;
      // The belt speed is read through the pointer on each call, so a belt that changes its value
      // takes effect at its next contact.
      if (belt && belt->userValue) contact->SetTangentSpeed(*static_cast<float*>(belt->userValue));
    }
  }
}

void GameContentLayer::handleObjectContact(b2Contact* contact) {
  b2Fixture* vehicleFixture = nullptr;
  b2Fixture* otherFixture = nullptr;
  // Contacts between two non-vehicle objects end here; the zombie and present handlers look at
  // those separately.
  if (!car || !splitVehicleContact(contact, vehicleFixture, otherFixture)) return;
  PhysicsObject* other = objectOf(otherFixture);
  b2Body* vehicleBody = vehicleFixture->GetBody();
  const int type = other->getType();
  const int subtype = other->getSubtype();

  if (type == kCoinLike || type == kFuelLike) {
    // Box2D disables a contact for the current step only, so this has to run on each call to let
    // the vehicle pass through the item.
    contact->SetEnabled(false);
    auto* pickup = dynamic_cast<Collectable*>(other);
    if (!pickup) return;
    // Gems share the coin type and differ by subtype. Among fuel-like items a carrot has its own
    // path, and the quest goal subtype is passed through without collecting anything.
    if (type == kCoinLike)
      subtype == kGemSubtype ? collectGem(pickup) : collectCoin(pickup);
    else if (subtype == kCarrotSubtype)
      collectCarrot(pickup);
    else if (subtype != kQuestGoalSubtype)
      collectFuel(pickup);
    return;
  }
  // Pick-ups are compared as whole values above, while this test accepts a type with at least one
  // of the mask's bits.
  if (type & kObstacleMask) {
    // A particle sensor just fires. Another sensor receives the vehicle body and decides through
    // passOn() whether the vehicle hears of the contact as well. Both leave before the loop and
    // wreck checks below.
    if (subtype == Sensor::kSubtype) {
      if (auto* particles = dynamic_cast<ParticleSensor*>(other)) {
        particles->fire();
      } else if (auto* sensor = dynamic_cast<Sensor*>(other)) {
        sensor->onVehicleContact(vehicleBody);
        if (sensor->passOn()) car->onContact(other, vehicleBody, otherFixture);
      }
      return;
    }
    car->onContact(other, vehicleBody, otherFixture);
    // Sensor contacts are only reported while a body moves: a car at rest in
    // liquid would fall asleep, lose the liquid bit and with it buoyancy and
    // the toxic meter. Keeping the touched body awake keeps the bit coming.
    if (type == kLiquidType) vehicleBody->SetAwake(true);
    // The body that was touched is handed over, so the loop can tell which of its parts the
    // vehicle reached.
    if (subtype == kLoopSubtype && loopSpawner && loopSpawner->current)
      loopSpawner->current->onCarContact(otherFixture->GetBody());
    if (subtype == kWreckSubtype)
      if (auto* wreck = dynamic_cast<WorldWreckedCar*>(other)) wreck->markPartHit(otherFixture->GetBody());
    return;
  }
  if (type == Package::kType) {
    // Presents share the type but are no parcels.
    if (subtype == Package::kSubtype)
      if (auto* package = dynamic_cast<Package*>(other)) package->markTouched();
    car->onContact(other, vehicleBody, otherFixture);
  }
}

void GameContentLayer::onZombieContact(b2Contact* contact) {
  b2Body* bodies[2] = {contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody()};
  // The pair has no fixed order, so each body is tried as the zombie. The zombie type must match
  // exactly, but the other side needs just the girder bit.
  for (int i = 0; i < 2; ++i) {
    PhysicsObject* self = b2compat::getUserData<PhysicsObject>(bodies[i]);
    PhysicsObject* other = b2compat::getUserData<PhysicsObject>(bodies[1 - i]);
    if (!self || !other || self->getType() != kZombieType || !(other->getType() & kGirderType)) continue;
    auto* zombie = dynamic_cast<WorldZombie*>(self);
    // The zombie's own touching part: standing on a limb it still owns.
    if (zombie && zombie->isJoinedTo(bodies[i])) zombie->markSupported();
    return;
  }
}

void GameContentLayer::onPresentContact(b2Contact* contact) {
  PhysicsObject* a = objectOf(contact->GetFixtureA());
  PhysicsObject* b = objectOf(contact->GetFixtureB());
  if (!a || !b) return;
  const auto isPresent = [](PhysicsObject* o) {
    return o->getType() == Package::kType && o->getSubtype() == kPresentSubtype;
  };
  const auto isField = [](PhysicsObject* o) {
    return o->getType() == kTriggerFieldType && o->getSubtype() == kTriggerFieldSubtype;
  };
  // Present and field may arrive in either order; a pair with one of them missing is ignored.
  PhysicsObject* present = isPresent(a) && isField(b) ? a : isPresent(b) && isField(a) ? b : nullptr;
  if (!present) return;
  PhysicsObject* field = present == a ? b : a;
  if (auto* trigger = dynamic_cast<WorldTriggerField*>(field)) trigger->onTriggered(present, gameLayer);
}

bool GameContentLayer::takePickup(std::vector<Collectable*>& taken, Collectable* pickup, PassedCoinList& nodes) {
  // The vehicle can touch one item with several fixtures and over several steps. Only the first
  // call for a pick-up returns true, and callers add its value only then.
  if (std::find(taken.begin(), taken.end(), pickup) != taken.end()) return false;
  taken.push_back(pickup);
  if (pickup->node) nodes.remove(pickup->node);
  return true;
}

void GameContentLayer::collectCoin(Collectable* coin) {
  if (!takePickup(collectedCoins, coin, coinNodes)) return;
  addSaturating(totalCoins, coin->value);
  if (gameLayer) gameLayer->addCoins(coin->value);
  // The 0.1 second throttle limits sound, not value: coins taken in between still count silently.
  if (coinSoundTimer <= 0.0f) {
    const bool holiday = stage_id::isHoliday(selectedStageIndex);
    playEffect(holiday ? "audio/coin-holiday.ogg" : "audio/coin.ogg", 0.35f);
    coinSoundTimer = kCoinThrottle;
  }
}

void GameContentLayer::collectGem(Collectable* gem) {
  // Gems go through the same taken list, node list and sound timer as coins, so a gem picked up
  // right after a coin makes no sound.
  if (!takePickup(collectedCoins, gem, coinNodes)) return;
  addSaturating(totalGems, gem->value);
  if (gameLayer) gameLayer->addGems(gem->value);
  if (coinSoundTimer <= 0.0f) {
    playEffect("audio/coin.ogg", 0.35f);
    coinSoundTimer = kCoinThrottle;
  }
}

void GameContentLayer::refillFrom(Collectable* item, bool refill, const char* sound) {
  // Unlike takePickup this does not stop on a repeat: the item is queued once, but the refill
  // below runs again on further contacts.
  if (std::find(collectedItems.begin(), collectedItems.end(), item) == collectedItems.end())
    collectedItems.push_back(item);
  if (item->node) sceneryNodes.erase(std::remove(sceneryNodes.begin(), sceneryNodes.end(), item->node), sceneryNodes.end());
  if (gameLayer) {
    // The empty tank has to be checked before the refill, because afterwards the fuel reads 100.
    if (gameLayer->getFuel() <= 0.0f) unlockAchievement(AchievementIds::PICKUP_FUEL_WITH_EMPTY_TANK);
    if (refill) gameLayer->setFuel(100.0f);
  }
  if (refuelSoundTimer <= 0.0f) {
    playEffect(sound, 0.4f);
    // The toggle shares the sound's half-second throttle; without it repeated contacts would flip
    // the siren back and forth.
    car->toggleSiren();
    refuelSoundTimer = kRefuelThrottle;
  }
}

void GameContentLayer::collectFuel(Collectable* canister) {
  refillFrom(canister, true, car->getRefuelSound());
  // With 0 the vehicle counts as past the known fuel spot, so the next placement without fuel
  // works out a new one.
  nextFuelX = 0.0f;
}

void GameContentLayer::collectCarrot(Collectable* carrot) { refillFrom(carrot, false, "audio/coin-holiday.ogg"); }

void GameContentLayer::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  // Asking the vehicle first skips the sorting for vehicles that do not want impacts.
  if (!car || !car->wantsImpactCallbacks()) return;
  b2Fixture* vehicleFixture = nullptr;
  b2Fixture* otherFixture = nullptr;
  if (!splitVehicleContact(contact, vehicleFixture, otherFixture)) return;
  const int type = objectOf(otherFixture)->getType();
  if (type == kGirderType || type == kWreckType)
    car->onImpact(type, vehicleFixture->GetBody(), impulse->normalImpulses[0]);
}
