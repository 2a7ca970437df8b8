#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace b2compat {

namespace detail {
// What the adapter keeps per spring joint. The stamp is also stored in the
// joint's user data, so a record is never applied to a newer joint that Box2D
// placed at a destroyed one's address.
struct SpringRecord {
  enum class Kind : std::uint8_t { wheel, distance };
  Kind kind;
  float frequencyHz;
  float dampingRatio;
  std::uintptr_t stamp;
  std::uint32_t seenInPass;
};
// A spring whose stiffness the sweep works out, with its record.
struct DueSpring {
  b2Joint* joint;
  const SpringRecord* record;
};
struct SpringAccess;
// A hinge whose limit acts only once reached (see hinges.h): the limits it
// was given and the side Box2D is shown (-1 lower, 0 none, 1 upper).
struct HingeRecord {
  float lower;
  float upper;
  std::uintptr_t stamp;
  int side;
};
struct HingeAccess;
// A body the solver sees heavier for one step (see World::step), with what
// it gets back afterwards.
struct LiftedBody {
  b2Body* body;
  b2MassData mass;
  float gravityScale;
};
}  // namespace detail

// Called when Box2D destroys a joint or fixture together with its body, so
// owners that keep those pointers can forget them. Either member may be empty.
struct GoodbyeHook {
  std::function<void(b2Joint*)> joint;
  std::function<void(b2Fixture*)> fixture;
};

// One physics world: owns the b2World and the adapter state that goes with it.
// Game code holds world() and uses Box2D directly; the free functions of this
// adapter find their World from that pointer.
class World {
 public:
  explicit World(const b2Vec2& gravity);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  b2World* world() const { return world_.get(); }

  // Refreshes every spring from the current masses, steps Box2D, then hands
  // touching sensor contacts to the contact listener's PreSolve, so the same
  // fixed step sees what sensors report. During the step, a body that only
  // carries rigid distance joints and collides with nothing is solved at no
  // less than 1/kLightBodyRatio of its heaviest partner's mass, with its
  // weight kept (see light_bodies.cpp); outside step() nothing shows it.
  void step(float dt, int velocityIterations = 8, int positionIterations = 3);
  // For a fixture kept in place where it used to be destroyed and made
  // again: Box2D looks for new contacts at the start of the step after a
  // fixture is made, so the next step() does that search first, as it
  // would have been done.
  void findNewContactsAtNextStep() { findNewContactsFirst_ = true; }

  // Replaces the hook called for every joint and fixture that goes with a
  // destroyed body. Do not install a b2DestructionListener on world(): the
  // adapter owns that slot.
  void setGoodbyeHook(GoodbyeHook hook);

  // The adapter that owns this b2World, or null when it was made elsewhere.
  static World* find(const b2World* world);

  // Live spring joints made by this adapter; destroyed ones are forgotten first.
  std::size_t springCount();

  // Partner mass over own mass beyond which a joint-only body is lifted.
  static constexpr float kLightBodyRatio = 50.0f;

  // Recomputes every spring's stiffness and damping from the current masses
  // and drops the records of joints that are gone. step() does this first.
  void refreshSprings();

 private:
  class DestructionListener;
  friend struct detail::SpringAccess;
  friend struct detail::HingeAccess;
  using Spring = detail::SpringRecord;

  // Registers a freshly created spring joint and sets its stiffness.
  void addSpring(b2Joint* joint, Spring::Kind kind, float frequencyHz, float dampingRatio);
  // The live record for joint, or null when the joint is not one of ours.
  Spring* spring(b2Joint* joint);

  void sweepSprings(bool refresh);
  // Whether joint is one of this adapter's rigid distance joints.
  bool isRigidRod(b2Joint* joint);
  // Of a body that only carries rigid rods and touches nothing: its heaviest
  // moving partner's mass; 0 for every other body.
  float heaviestRodPartner(b2Body* body);
  void liftLightBodies();
  void lowerLiftedBodies();
  void replaySensorContacts();
  void forgetJoint(b2Joint* joint);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<DestructionListener> destructionListener_;
  b2ContactListener* defaultContactListener_ = nullptr;
  std::unordered_map<b2Joint*, Spring> springs_;
  // The last sweep's joints in list order, each with its record (null: none)
  // found then. The list rarely changes between steps, so a sweep takes the
  // record from here when the joint at that place is the same, without a
  // hash lookup. Emptied whenever a record is added or erased.
  struct SweptJoint {
    b2Joint* joint = nullptr;
    Spring* record = nullptr;
  };
  std::vector<SweptJoint> swept_;
  // The sweep's soft springs by kind, worked out together after the walk:
  // one spring's arithmetic does not wait for the last one's.
  std::vector<detail::DueSpring> dueWheels_;
  std::vector<detail::DueSpring> dueDistances_;
  // Whether the last sweep met a live rigid distance record: without one no
  // body can be lifted, and step() looks no further.
  bool rigidRodRecords_ = false;
  std::uintptr_t nextStamp_ = 1;
  std::uint32_t pass_ = 0;
  GoodbyeHook goodbye_;
  std::unordered_map<b2Joint*, detail::HingeRecord> hinges_;
  std::vector<detail::LiftedBody> lifted_;
  bool findNewContactsFirst_ = false;
};

}  // namespace b2compat
