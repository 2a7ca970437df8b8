#include "b2compat/polygon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "b2compat/log.h"

namespace b2compat {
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

b2Vec2 areaCentroid(std::span<const b2Vec2> vertices) {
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
  return origin + (1.0f / total) * weighted;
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

// Fans the outline from vertex 0 into as few pieces of at most 8 vertices as
// possible, sharing the triangles out evenly to avoid slivers.
std::vector<b2PolygonShape> cutIntoPieces(std::span<const b2Vec2> vertices) {
  const int count = static_cast<int>(vertices.size());
  const int triangles = count - 2;
  const int perPieceMax = b2_maxPolygonVertices - 2;
  const int pieces = (triangles + perPieceMax - 1) / perPieceMax;
  std::vector<b2PolygonShape> shapes;
  int first = 1;
  for (int piece = 0; piece < pieces; ++piece) {
    const int share = triangles / pieces + (piece < triangles % pieces ? 1 : 0);
    std::array<b2Vec2, b2_maxPolygonVertices> corners;
    corners[0] = vertices[0];
    for (int i = 0; i <= share; ++i) {
      corners[static_cast<std::size_t>(i + 1)] = vertices[static_cast<std::size_t>(first + i)];
    }
    shapes.push_back(makeShape(std::span(corners.data(), static_cast<std::size_t>(share + 2))));
    first += share;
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
  // A piece with collinear corners only can appear on an outline with a long
  // straight run through vertex 0; refuse rather than hand Box2D a sliver.
  const bool piecesValid = std::all_of(shapes.begin(), shapes.end(), [](const b2PolygonShape& s) {
    const std::span corners(s.m_vertices, static_cast<std::size_t>(s.m_count));
    return s.Validate() && doubleArea(corners) > 2.0f * b2_epsilon && shortestEdge(corners) >= kShortestEdge;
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
