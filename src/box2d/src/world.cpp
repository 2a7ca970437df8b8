#include "b2compat/world.h"

#include <cassert>
#include <mutex>
#include <utility>

#include "hinge_limits.h"
#include "joint_stamps.h"
#include "spring_math.h"

namespace b2compat {
namespace {

// Adapter functions get a b2World*; this finds the World that owns it.
std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_map<const b2World*, World*>& registry() {
  static std::unordered_map<const b2World*, World*> worlds;
  return worlds;
}

}  // namespace

// Box2D calls this for the joints and fixtures that go with a destroyed body.
class World::DestructionListener final : public b2DestructionListener {
 public:
  explicit DestructionListener(World& owner) : owner_(owner) {}

  void SayGoodbye(b2Joint* joint) override {
    owner_.forgetJoint(joint);
    if (owner_.goodbye_.joint) owner_.goodbye_.joint(joint);
  }

  void SayGoodbye(b2Fixture* fixture) override {
    if (owner_.goodbye_.fixture) owner_.goodbye_.fixture(fixture);
  }

 private:
  World& owner_;
};

World::World(const b2Vec2& gravity)
    : world_(std::make_unique<b2World>(gravity)),
      destructionListener_(std::make_unique<DestructionListener>(*this)) {
  world_->SetDestructionListener(destructionListener_.get());
  // A fresh world holds Box2D's do-nothing listener; replaying to it is waste.
  defaultContactListener_ = world_->GetContactManager().m_contactListener;
  std::lock_guard lock(registryMutex());
  registry()[world_.get()] = this;
}

World::~World() {
  {
    std::lock_guard lock(registryMutex());
    registry().erase(world_.get());
  }
  // Box2D frees everything without goodbyes; nothing of ours points in there.
  world_->SetDestructionListener(nullptr);
}

World* World::find(const b2World* world) {
  if (!world) return nullptr;
  std::lock_guard lock(registryMutex());
  const auto found = registry().find(world);
  return found == registry().end() ? nullptr : found->second;
}

void World::step(float dt, int velocityIterations, int positionIterations) {
  refreshSprings();
  detail::HingeAccess::applyLimits(*this);
  liftLightBodies();
  if (findNewContactsFirst_) {
    findNewContactsFirst_ = false;
    // What Step does first when a fixture was made since the last step; the
    // manager is the world's own, only reached through a const accessor.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
  }
  world_->Step(dt, velocityIterations, positionIterations);
  lowerLiftedBodies();
  replaySensorContacts();
}

void World::setGoodbyeHook(GoodbyeHook hook) { goodbye_ = std::move(hook); }

void World::addSpring(b2Joint* joint, Spring::Kind kind, float frequencyHz, float dampingRatio) {
  assert(joint);
  const std::uintptr_t stamp = nextStamp_++;
  joint->GetUserData().pointer = stamp;
  Spring& spring = springs_[joint];
  spring = Spring{kind, frequencyHz, dampingRatio, stamp, pass_};
  swept_.clear();  // the joint may have been swept as one without a record
  detail::applySpring(*joint, spring);
}

World::Spring* World::spring(b2Joint* joint) {
  if (!joint) return nullptr;
  const auto found = springs_.find(joint);
  if (found == springs_.end() || !detail::stampedFor(found->second, joint)) return nullptr;
  return &found->second;
}

std::size_t World::springCount() {
  sweepSprings(false);
  return springs_.size();
}

void World::refreshSprings() { sweepSprings(true); }

void World::sweepSprings(bool refresh) {
  // An explicit DestroyJoint tells no listener, so the world's joint list is
  // the only truth: records not found there are dropped.
  ++pass_;
  rigidRodRecords_ = false;
  std::size_t seen = 0;
  const auto visit = [&](b2Joint* joint, Spring* record) {
    if (!record || !detail::stampedFor(*record, joint)) return;
    record->seenInPass = pass_;
    ++seen;
    if (record->kind == Spring::Kind::distance && record->frequencyHz <= 0.0f) rigidRodRecords_ = true;
    if (!refresh) return;
    if (!(record->frequencyHz > 0.0f)) {
      detail::applySpring(*joint, *record);
    } else {
      (record->kind == Spring::Kind::wheel ? dueWheels_ : dueDistances_).push_back({joint, record});
    }
  };
  // While the list is as the last sweep left it, each joint is taken from
  // the kept array rather than from the joint before it: the joints' loads
  // no longer wait on one another, each only checks where its last one
  // pointed. From the first difference on, the list itself is walked.
  b2Joint* joint = world_->GetJointList();
  std::size_t place = 0;
  for (; place < swept_.size() && swept_[place].joint == joint && joint; ++place) {
    const SweptJoint& at = swept_[place];
    visit(at.joint, at.record);
    joint = at.joint->GetNext();
  }
  for (; joint; joint = joint->GetNext(), ++place) {
    if (place == swept_.size()) swept_.push_back({});
    SweptJoint& at = swept_[place];
    if (at.joint != joint) {
      const auto found = springs_.find(joint);
      at = {joint, found == springs_.end() ? nullptr : &found->second};
    }
    visit(joint, at.record);
  }
  if (refresh) {
    detail::applySoftWheels(dueWheels_);
    detail::applySoftDistances(dueDistances_);
    dueWheels_.clear();
    dueDistances_.clear();
  }
  swept_.resize(place);
  // Every step sweeps: most find every record alive.
  if (seen == springs_.size()) return;
  std::erase_if(springs_, [this](const auto& entry) { return entry.second.seenInPass != pass_; });
  swept_.clear();
}

void World::forgetJoint(b2Joint* joint) {
  springs_.erase(joint);
  hinges_.erase(joint);
  swept_.clear();
}

void World::replaySensorContacts() {
  b2ContactListener* listener = world_->GetContactManager().m_contactListener;
  if (!listener || listener == defaultContactListener_) return;
  for (b2Contact* contact = world_->GetContactList(); contact; contact = contact->GetNext()) {
    if (!contact->IsTouching()) continue;
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    if (!fixtureA->IsSensor() && !fixtureB->IsSensor()) continue;
    // Box2D updates a contact only while one of its bodies moves; so do we.
    const b2Body* bodyA = fixtureA->GetBody();
    const b2Body* bodyB = fixtureB->GetBody();
    const bool activeA = bodyA->IsAwake() && bodyA->GetType() != b2_staticBody;
    const bool activeB = bodyB->IsAwake() && bodyB->GetType() != b2_staticBody;
    if (!activeA && !activeB) continue;
    listener->PreSolve(contact, contact->GetManifold());
  }
}

}  // namespace b2compat
