/*
 * Maps an Error to a short phrase for log lines; the strings are literals, so callers never free
 * them.
 */
#include "b2compat/error.h"

namespace b2compat {

const char* describe(Error error) {
  switch (error) {
    case Error::none: return "no error";
    case Error::worldWithoutAdapter: return "world was not created through b2compat::World";
    case Error::nullBody: return "no body";
    case Error::worldLocked: return "world is locked inside a step";
    case Error::tooFewVertices: return "too few vertices";
    case Error::tooManyVertices: return "too many vertices";
    case Error::shortEdge: return "edge too short";
    case Error::notConvex: return "outline not convex";
    case Error::clockwise: return "outline clockwise";
    case Error::zeroArea: return "outline has no area";
    case Error::notFinite: return "vertex not a finite number";
    case Error::notASpring: return "joint is not an adapter spring";
  }
  // Reached only by a value outside the listed cases; with no default label, compilers can warn
  // when a new enumerator lacks its phrase.
  return "unknown error";
}

}  // namespace b2compat
