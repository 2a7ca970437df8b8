#pragma once

#include <box2d/box2d.h>

namespace b2compat {

// Does to the world what destroying a fixture and making it again at once,
// with the same settings on the same body, does: its contacts go (the
// listener told as by DestroyFixture), its broad-phase proxies are taken out
// of the tree and put back with the same boxes, and the next World::step
// looks for new contacts first. The fixture itself, its place in the body's
// list and its memory stay. False, with nothing done, when the world is
// locked or has no adapter World.
bool remakeInPlace(b2Fixture* fixture);

// The same for a two-sided edge made again as another one (as addEdge makes
// it) with the given friction, on a static body: the world sees the old
// edge destroyed and the new one made. False, with nothing done, where
// addEdge would refuse the new edge or remakeInPlace would refuse.
bool remakeEdgeInPlace(b2Fixture* edge, const b2Vec2& v1, const b2Vec2& v2, float friction);

}  // namespace b2compat
