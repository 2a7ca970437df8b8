#include "b2compat/remake_in_place.h"

#include "b2compat/world.h"
#include "edge_checks.h"

namespace b2compat {
namespace {

// The fixture's proxies, which Box2D keeps protected; reached through a
// member pointer named from a derived class, never through a cast object.
struct FixtureProxies : b2Fixture {
  static b2FixtureProxy* of(b2Fixture& fixture) { return fixture.*(&FixtureProxies::m_proxies); }
  static int32 countOf(const b2Fixture& fixture) { return fixture.*(&FixtureProxies::m_proxyCount); }
};

// Destroy and make again, but for the fixture's own memory; reshape runs
// where the old fixture is gone from the world and the new one not yet made.
template <typename Reshape>
bool remake(b2Fixture* fixture, Reshape reshape) {
  b2Body* body = fixture->GetBody();
  b2World* world = body->GetWorld();
  World* adapter = World::find(world);
  if (!adapter || world->IsLocked()) return false;
  auto& manager = const_cast<b2ContactManager&>(world->GetContactManager());

  // As b2Body::DestroyFixture: the body's contacts with this fixture go.
  for (b2ContactEdge* edge = body->GetContactList(); edge;) {
    b2Contact* contact = edge->contact;
    edge = edge->next;
    if (contact->GetFixtureA() == fixture || contact->GetFixtureB() == fixture) manager.Destroy(contact);
  }
  // As DestroyProxies and then CreateProxies, child by child.
  b2BroadPhase& broadPhase = manager.m_broadPhase;
  b2FixtureProxy* proxies = FixtureProxies::of(*fixture);
  const bool enabled = body->IsEnabled();
  const int32 count = FixtureProxies::countOf(*fixture);
  if (enabled) {
    for (int32 i = 0; i < count; ++i) {
      broadPhase.DestroyProxy(proxies[i].proxyId);
      proxies[i].proxyId = b2BroadPhase::e_nullProxy;
    }
  }
  reshape(*fixture);
  if (enabled) {
    for (int32 i = 0; i < count; ++i) {
      fixture->GetShape()->ComputeAABB(&proxies[i].aabb, body->GetTransform(), i);
      proxies[i].proxyId = broadPhase.CreateProxy(proxies[i].aabb, &proxies[i]);
    }
  }
  // CreateFixture marks the world to look for new contacts before its next step.
  adapter->findNewContactsAtNextStep();
  return true;
}

}  // namespace

bool remakeInPlace(b2Fixture* fixture) {
  if (!fixture) return false;
  return remake(fixture, [](b2Fixture&) {});
}

bool remakeEdgeInPlace(b2Fixture* edge, const b2Vec2& v1, const b2Vec2& v2, float friction) {
  // addEdge's own refusals, which would log and make nothing.
  if (!edge || edge->GetType() != b2Shape::e_edge || edge->GetBody()->GetType() != b2_staticBody) return false;
  if (detail::edgeRefusal(edge->GetBody(), v1, v2) != Error::none) return false;
  return remake(edge, [&](b2Fixture& fixture) {
    static_cast<b2EdgeShape*>(fixture.GetShape())->SetTwoSided(v1, v2);
    fixture.SetFriction(friction);
  });
}

}  // namespace b2compat
