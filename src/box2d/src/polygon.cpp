#include "b2compat/polygon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "b2compat/log.h"

namespace b2compat {

b2Vec2 areaCentroid(std::span<const b2Vec2> vertices) {
  if (vertices.empty()) return b2Vec2(0.0f, 0.0f);
  const b2Vec2 origin = vertices[0];
  b2Vec2 weighted(0.0f, 0.0f);
  float total = 0.0f;
  for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
    const b2Vec2 e1 = vertices[i] - origin;
    const b2Vec2 e2 = vertices[i + 1] - origin;
    const float area = 0.5f * b2Cross(e1, e2);
    weighted += (area / 3.0f) * (e1 + e2);
    total += area;
  }
  if (std::fabs(total) > b2_epsilon && std::isfinite(total)) return origin + (1.0f / total) * weighted;
  // No area to weigh by: the middle of the points.
  b2Vec2 sum(0.0f, 0.0f);
  for (const b2Vec2& p : vertices) sum += p;
  return (1.0f / static_cast<float>(vertices.size())) * sum;
}

namespace {

constexpr float kShortestEdge = 0.5f * b2_linearSlop;

// Twice the signed area, measured from the first vertex to keep precision.
float doubleArea(std::span<const b2Vec2> vertices) {
  float area = 0.0f;
  for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
    area += b2Cross(vertices[i] - vertices[0], vertices[i + 1] - vertices[0]);
  }
  return area;
}

float shortestEdge(std::span<const b2Vec2> vertices) {
  float shortest = b2_maxFloat;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    shortest = std::min(shortest, (vertices[(i + 1) % vertices.size()] - vertices[i]).Length());
  }
  return shortest;
}

// One convex piece as Box2D wants it, filled by hand so the vertex order stays.
b2PolygonShape makeShape(std::span<const b2Vec2> vertices) {
  b2PolygonShape shape;
  const auto count = static_cast<int32>(vertices.size());
  shape.m_count = count;
  for (int32 i = 0; i < count; ++i) {
    shape.m_vertices[i] = vertices[static_cast<std::size_t>(i)];
  }
  for (int32 i = 0; i < count; ++i) {
    const b2Vec2 edge = shape.m_vertices[(i + 1) % count] - shape.m_vertices[i];
    shape.m_normals[i] = b2Cross(edge, 1.0f);
    shape.m_normals[i].Normalize();
  }
  shape.m_centroid = areaCentroid(vertices);
  return shape;
}

// A cut of an outline fanned from vertex 0: piece i is vertex 0 followed by
// vertices ends[i] .. ends[i + 1]. ends runs from 1 to count - 1.
using Cut = std::vector<int>;

std::span<const b2Vec2> pieceCorners(std::span<const b2Vec2> vertices, int from, int to,
                                     std::array<b2Vec2, b2_maxPolygonVertices>& corners) {
  corners[0] = vertices[0];
  std::copy(vertices.begin() + from, vertices.begin() + to + 1, corners.begin() + 1);
  return std::span<const b2Vec2>(corners.data(), static_cast<std::size_t>(to - from + 2));
}

float thinnestPiece(std::span<const b2Vec2> vertices, const Cut& ends) {
  std::array<b2Vec2, b2_maxPolygonVertices> corners;
  float thinnest = b2_maxFloat;
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    const auto piece = pieceCorners(vertices, ends[i], ends[i + 1], corners);
    thinnest = std::min(thinnest, doubleArea(piece));
  }
  return thinnest;
}

// Tries every cut into exactly `pieces` pieces of at most 8 vertices and keeps
// the one whose thinnest piece is largest: no slivers, and collinear runs
// through vertex 0 do not end up as a piece of their own.
void searchCuts(std::span<const b2Vec2> vertices, std::size_t pieces, Cut& current, Cut& best,
                float& bestThinnest) {
  const int last = static_cast<int>(vertices.size()) - 1;
  const int widest = b2_maxPolygonVertices - 2;  // triangles per piece
  if (current.size() == pieces) {
    if (last - current.back() > widest) return;
    current.push_back(last);
    if (const float thinnest = thinnestPiece(vertices, current); thinnest > bestThinnest) {
      bestThinnest = thinnest;
      best = current;
    }
    current.pop_back();
    return;
  }
  for (int end = current.back() + 1; end <= std::min(current.back() + widest, last - 1); ++end) {
    current.push_back(end);
    searchCuts(vertices, pieces, current, best, bestThinnest);
    current.pop_back();
  }
}

// Fans the outline from vertex 0 into as few pieces of at most 8 vertices as
// possible.
std::vector<b2PolygonShape> cutIntoPieces(std::span<const b2Vec2> vertices) {
  const int triangles = static_cast<int>(vertices.size()) - 2;
  const int widest = b2_maxPolygonVertices - 2;
  const auto pieces = static_cast<std::size_t>((triangles + widest - 1) / widest);
  Cut current{1};
  Cut best;
  float bestThinnest = -b2_maxFloat;
  searchCuts(vertices, pieces, current, best, bestThinnest);

  std::vector<b2PolygonShape> shapes;
  std::array<b2Vec2, b2_maxPolygonVertices> corners;
  for (std::size_t i = 0; i + 1 < best.size(); ++i) {
    shapes.push_back(makeShape(pieceCorners(vertices, best[i], best[i + 1], corners)));
  }
  return shapes;
}

PolygonResult refuse(Error error, std::string_view name, std::size_t count) {
  log("b2compat: fixture '" + std::string(name) + "' not created: " + describe(error) + " (" +
      std::to_string(count) + " vertices)");
  PolygonResult result;
  result.error = error;
  return result;
}

}  // namespace


Error checkPolygon(std::span<const b2Vec2> vertices) {
  const std::size_t count = vertices.size();
  if (count < 3) return Error::tooFewVertices;
  if (count > static_cast<std::size_t>(kMaxPolygonVertices)) return Error::tooManyVertices;
  for (const b2Vec2& vertex : vertices) {
    if (!vertex.IsValid()) return Error::notFinite;
  }
  if (shortestEdge(vertices) < kShortestEdge) return Error::shortEdge;
  const float area = doubleArea(vertices);
  if (std::fabs(area) <= 2.0f * b2_epsilon) return Error::zeroArea;
  if (area < 0.0f) return Error::clockwise;
  // Every vertex on or left of every edge: convex, and not self-crossing.
  for (std::size_t i = 0; i < count; ++i) {
    const b2Vec2 start = vertices[i];
    const b2Vec2 edge = vertices[(i + 1) % count] - start;
    for (std::size_t j = 0; j < count; ++j) {
      if (j == i || j == (i + 1) % count) continue;
      if (b2Cross(edge, vertices[j] - start) < 0.0f) return Error::notConvex;
    }
  }
  return Error::none;
}

PolygonResult addPolygon(b2Body* body, const b2FixtureDef& fixtureDef,
                         std::span<const b2Vec2> vertices, std::string_view fixtureName) {
  if (!body) return refuse(Error::nullBody, fixtureName, vertices.size());
  if (body->GetWorld()->IsLocked()) return refuse(Error::worldLocked, fixtureName, vertices.size());
  if (const Error error = checkPolygon(vertices); error != Error::none) {
    return refuse(error, fixtureName, vertices.size());
  }

  std::vector<b2PolygonShape> shapes;
  if (vertices.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) {
    shapes.push_back(makeShape(vertices));
  } else {
    shapes = cutIntoPieces(vertices);
  }
  // Only an outline with a very long straight run through vertex 0 leaves no
  // cut without a flat piece; refuse it rather than hand Box2D a sliver.
  const bool piecesValid = std::all_of(shapes.begin(), shapes.end(), [](const b2PolygonShape& s) {
    const std::span corners(s.m_vertices, static_cast<std::size_t>(s.m_count));
    return s.Validate() && doubleArea(corners) > 2.0f * b2_epsilon &&
           shortestEdge(corners) >= kShortestEdge;
  });
  if (!piecesValid) return refuse(Error::zeroArea, fixtureName, vertices.size());

  PolygonResult result;
  result.centroid = areaCentroid(vertices);
  b2FixtureDef pieceDef = fixtureDef;
  for (const b2PolygonShape& shape : shapes) {
    pieceDef.shape = &shape;
    result.fixtures.push_back(body->CreateFixture(&pieceDef));
  }
  return result;
}

}  // namespace b2compat
