/*
 * Makes two-sided Box2D edge fixtures on a body, singly or as a run through a list of points. Both
 * entry points refuse bad input with a log line before anything is created, then hand each segment
 * to createEdge. Every segment is a fixture of its own with no neighbour vertices, and a run
 * returns them in point order.
 */
#include "b2compat/edges.h"

#include <string>

#include "b2compat/log.h"
#include "edge_checks.h"

namespace b2compat {
namespace {

b2Fixture* createEdge(b2Body& body, const b2FixtureDef& fixtureDef, const b2Vec2& v1,
                      const b2Vec2& v2) {
  b2EdgeShape edge;
  edge.SetTwoSided(v1, v2);
  // A copy, since shape must point at the local edge; CreateFixture clones the shape, so neither
  // has to outlive this call.
  b2FixtureDef edgeDef = fixtureDef;
  edgeDef.shape = &edge;
  return body.CreateFixture(&edgeDef);
}

}  // namespace

b2Fixture* addEdge(b2Body* body, const b2FixtureDef& fixtureDef, const b2Vec2& v1,
                   const b2Vec2& v2) {
  if (const Error problem = detail::edgeRefusal(body, v1, v2); problem != Error::none) {
    log(std::string("b2compat: edge not created: ") + describe(problem));
    return nullptr;
  }
  return createEdge(*body, fixtureDef, v1, v2);
}

ChainResult addChain(b2Body* body, const b2FixtureDef& fixtureDef,
                     std::span<const b2Vec2> vertices, std::string_view fixtureName) {
  ChainResult result;
  const auto refuse = [&](Error error) {
    log("b2compat: chain '" + std::string(fixtureName) + "' not created: " + describe(error));
    result.error = error;
    return result;
  };
  if (!body) return refuse(Error::nullBody);
  if (body->GetWorld()->IsLocked()) return refuse(Error::worldLocked);
  if (vertices.size() < 2) return refuse(Error::tooFewVertices);
  for (const b2Vec2& vertex : vertices) {
    if (!vertex.IsValid()) return refuse(Error::notFinite);
  }

  // Points closer than the slop to the last kept one are dropped, so the
  // chain stays closed without zero-length edges.
  std::size_t dropped = 0;
  b2Vec2 last = vertices[0];
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    // With a slop of 0.005, x = 0, 0.003, 0.006 drops the second point; the third is 0.006 from
    // the kept 0 and makes an edge.
    if ((vertices[i] - last).Length() < b2_linearSlop) {
      ++dropped;
      continue;
    }
    result.fixtures.push_back(createEdge(*body, fixtureDef, last, vertices[i]));
    last = vertices[i];
  }
  if (result.fixtures.empty()) return refuse(Error::shortEdge);
  if (dropped > 0) {
    log("b2compat: chain '" + std::string(fixtureName) + "': dropped " + std::to_string(dropped) +
        " point(s) too close to the previous one");
  }
  return result;
}

}  // namespace b2compat
