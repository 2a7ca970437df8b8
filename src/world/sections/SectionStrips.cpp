/*
 * Turns the records of one track section into vertex strips, physics edges and the caps that the
 * next section joins. buildSectionStrips sends all records through one StripBuilder, and each
 * point takes the same path: position and normal, cap, join, offsets, texture coordinates,
 * vertices, edges. The order matters, because the cap must be taken before the offsets move the
 * point, and the edges need the previous band points before they are overwritten. Those band
 * points and the joints carry over between records, so the order of the records affects the
 * result.
 */
#include "world/sections/SectionStrips.h"

#include <box2d/box2d.h>

#include <cmath>

#include "foundation/StageIds.h"
#include "world/Stage.h"
#include "world/scene/WorldTerrainBlocks.h"

using namespace cocos2d;

namespace {

constexpr float kProceduralStep = 0.25f;
constexpr float kCeilingRise = 10.0f;
constexpr float kSurfaceUPerUnit = 0.1f;
constexpr float kJointReachSquared = 0.01f;

float distance(const CCPoint& a, const CCPoint& b) { return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)); }

// The direction turned left, of unit length unless it is next to nothing.
CCPoint leftNormal(float dx, float dy) {
  CCPoint n(-dy, dx);
  const float length = std::sqrt(n.x * n.x + n.y * n.y);
  // Two equal points give no direction, and dividing by their distance would yield NaN, so a tiny
  // vector is returned unscaled.
  if (length >= 1.1920929e-07f) n = CCPoint(n.x / length, n.y / length);
  return n;
}

bool isZero(const CCPoint& p) { return p.x == 0.0f && p.y == 0.0f; }

void putVertex(std::vector<float>& strip, int vertex, const CCPoint& p, float z, float u, float v) {
  // Point k owns vertices 2k and 2k + 1, and vertex 7 starts at float 35. The index is not
  // checked, so allocate() must have sized the array.
  float* out = strip.data() + static_cast<std::size_t>(vertex) * kStripVertexFloats;
  out[0] = p.x;
  out[1] = p.y;
  out[2] = z;
  out[3] = u;
  out[4] = v;
}

class StripBuilder {
 public:
  StripBuilder(const StripSection& s, StripResult& r) : s_(s), r_(r), origin_(s.stage->getSectionOrigin()) {}

  void build(SectionRecord& record) {
    // The coordinates restart for each record but previousT_ does not, so a later record measures
    // its first distance from the end of the one before.
    fillU_ = 0.0f;
    surfaceU_ = 0.0f;
    for (int k = 0; k <= record.segments; ++k) point(record, k);
  }

 private:
  void point(SectionRecord& record, int k) {
    const int segments = record.segments;
    const TerrainBlockPiece* piece = record.piece;
    CCPoint p, n;
    if (s_.blockBuilt) {
      blockPoint(*piece, k, segments, p, n);
    } else {
      proceduralPoint(record, k, segments, p, n);
    }

    // The cap: where the next section starts (before this section's offsets).
    if (isCapPoint(record, k)) {
      SectionCap& cap = record.ceiling ? r_.ceilingCap : r_.groundCap;
      const CCPoint t = s_.customShading ? p : ccpAdd(p, n);
      // The cap holds the coordinates from before this point's own advance, plus the step that
      // leads to it. With surfaceU_ at 4.0 and a last stretch of 0.25 the step is 0.025, so the
      // next section starts at 4.025.
      cap = SectionCap{p, n, kSurfaceUPerUnit * distance(previousT_, t), fillU_, surfaceU_, true};
    }

    // Joining the previous section's cap of the same kind.
    bool joined = false;
    const SectionCap& before = record.ceiling ? s_.previousCeilingCap : s_.previousGroundCap;
    const bool joins = k == 0 && (!s_.blockBuilt || piece->entry);
    if (joins && s_.hasPrevious && before.valid) {
      p = before.position;
      n = before.normal;
      fillU_ = before.fillU + before.step;
      surfaceU_ = before.surfaceU + before.step;
      joined = true;
    }

    if (s_.blockBuilt) applyOffsets(*piece, k, segments, p);

    // Band points and texture coordinates.
    CCPoint t, b;
    if (!s_.customShading) {
      t = ccpAdd(p, n);
      b = ccpSub(p, n);
      if (!joined) {
        const float d = distance(previousT_, t);
        fillU_ += d * s_.fillUScale;
        surfaceU_ += d * kSurfaceUPerUnit;
      }
    } else {
      t = b = p;
      if (!joined) {
        fillU_ += (p.x - previousT_.x) * s_.fillUScale;
        surfaceU_ += distance(previousT_, p) * kSurfaceUPerUnit;
      }
    }
    if (k == 0 && !s_.blockBuilt) {
      // Only the fraction is kept, since the first distance may span a whole gap: 12.3 becomes
      // 0.3, which looks the same on a repeating texture.
      fillU_ -= std::trunc(fillU_);
      surfaceU_ -= std::trunc(surfaceU_);
    }
    if (s_.customShading) {
      if (k == 0) {
        // A record that starts within 0.1 of where an earlier one ended takes over its
        // coordinates, so the texture runs on. If several joints are that near, the last one
        // stored wins.
        for (const SectionJoint& joint : r_.joints) {
          const float dx = joint.x - p.x, dy = joint.y - p.y;
          if (dx * dx + dy * dy < kJointReachSquared) {
            fillU_ = joint.fillU;
            surfaceU_ = joint.surfaceU;
          }
        }
      }
      if (k == segments) r_.joints.push_back(SectionJoint{p.x, p.y, fillU_, surfaceU_});
    }

    // Fill vertices: the custom shaders stretch the z = 0 one to the screen edge.
    if (!s_.customShading) {
      putVertex(record.fill, 2 * k, t, 0.0f, fillU_, 0.0f);
      putVertex(record.fill, 2 * k + 1, b, 0.0f, fillU_, s_.fillV);
    } else {
      putVertex(record.fill, 2 * k, p, 1.0f, fillU_, p.y);
      putVertex(record.fill, 2 * k + 1, p, 0.0f, fillU_, p.y);
    }
    const float w1 = s_.surfaceOffset, w2 = s_.surfaceWidth;
    if (record.hasGroundSurface) {
      // The strip lies between w1 and w1 + w2 along the normal. With w1 = -0.4 and w2 = 1 it
      // begins 0.4 inside the band and ends 0.6 outside it.
      putVertex(record.groundSurface, 2 * k, ccpAdd(t, ccpMult(n, w1 + w2)), 0.0f, surfaceU_, 0.0f);
      putVertex(record.groundSurface, 2 * k + 1, ccpAdd(t, ccpMult(n, w1)), 0.0f, surfaceU_, 1.0f);
    }
    if (record.hasCeilingSurface) {
      putVertex(record.ceilingSurface, 2 * k, ccpSub(b, ccpMult(n, w1)), 0.0f, surfaceU_, 1.0f);
      putVertex(record.ceilingSurface, 2 * k + 1, ccpSub(b, ccpMult(n, w1 + w2)), 0.0f, surfaceU_, 0.0f);
    }

    queueEdges(record, k, t, b);
    previousT_ = t;
    previousB_ = b;
  }

  void blockPoint(const TerrainBlockPiece& piece, int k, int segments, CCPoint& p, CCPoint& n) {
    const auto& points = piece.points;
    const float startY = s_.stage->getStageId() == stage_id::kChallenge ? s_.stage->getLayerOffset() : s_.start.y;
    p = CCPoint(s_.start.x + points[static_cast<std::size_t>(k)].x,
                origin_.y + startY + points[static_cast<std::size_t>(k)].y);
    if (s_.stage->blendsBlockEnds() && (piece.entry || piece.exit)) {
      // Runs from 0 to 1 over the piece. An entry starts at h0 and reaches its own height at the
      // last point; an exit leaves its own height and ends at h0 + blockHeight.
      const float along = static_cast<float>(k) / static_cast<float>(segments);
      // The ends meet the open road on either side, so they blend towards the
      // open road's height (a block passes ceilingOff false, which would
      // answer 0 and leave a wall where the next stretch starts).
      const float h0 = s_.stage->getProceduralHeight(s_.start.x - origin_.x, true, s_.index) + origin_.y;
      if (piece.entry) p.y = h0 + along * (p.y - h0);
      if (piece.exit) p.y = p.y + along * (h0 + s_.blockHeight - p.y);
    }
    const float index = static_cast<float>(s_.index);
    p = ccpAdd(p, CCPoint(index * piece.dx, index * piece.dy));
    if (k == segments) p = ccpAdd(p, CCPoint(index * piece.enddx, index * piece.enddy));
    // The normal belongs to the segment arriving at point k; point 0 borrows the first segment's.
    // It comes from the raw points, so blending and growth do not turn it, and the piece needs at
    // least two points.
    const CCPoint& from = points[static_cast<std::size_t>(k > 0 ? k - 1 : 0)];
    const CCPoint& to = points[static_cast<std::size_t>(k > 1 ? k : 1)];
    n = leftNormal(to.x - from.x, to.y - from.y);
  }

  void proceduralPoint(const SectionRecord& record, int k, int segments, CCPoint& p, CCPoint& n) {
    Stage* stage = s_.stage;
    const float x = s_.start.x + static_cast<float>(k) * kProceduralStep;
    if (s_.index == -1) {
      if (k == 0) {
        // The lead-in has a single height, worked out at its first point and reused for the rest:
        // the stage's height at the lead-in's far end, or the start's y if the fallback index is a
        // block section.
        r_.flatHeight = stage->isBlockSection(s_.fallbackIndex)
                            ? s_.start.y
                            : stage->getProceduralHeight(s_.start.x + static_cast<float>(segments) * kProceduralStep -
                                                             origin_.x,
                                                         s_.ceilingOff, -1);
        if (stage->getStageId() == stage_id::kChallenge) stage->setLayerOffset(r_.flatHeight);
      }
      p = CCPoint(x, r_.flatHeight + origin_.y);
      n = CCPoint(0.0f, 1.0f);
    } else {
      const float h = stage->getProceduralHeight(x - origin_.x, s_.ceilingOff, s_.index);
      const float h2 = stage->getProceduralHeight(x - origin_.x + kProceduralStep, s_.ceilingOff, s_.index);
      p = CCPoint(x, h + origin_.y);
      n = leftNormal(1.0f, h2 - h);  // the slope over a run of 1 while the heights are 0.25 apart
    }
    // In mode 2 the whole stretch is moved so that its first point meets the previous ground cap:
    // a raw height of 7 against a cap at 5 gives a shift of 2, taken off each point.
    if (s_.mode == 2 && k == 0 && s_.hasPrevious && s_.previousGroundCap.valid)
      r_.shift = p.y - s_.previousGroundCap.position.y;
    // The first open stretch of a run has nothing to meet: it starts at the
    // section origin's level, where the blocks after it are laid, so the
    // road does not step at the first block.
    else if (s_.mode == 2 && k == 0 && !(s_.hasPrevious && s_.previousGroundCap.valid) && s_.index >= 0)
      r_.shift = p.y - (origin_.y + s_.start.y);
    p.y -= r_.shift;
    if (k == 0) r_.startHeight = p.y;
    if (k == segments) r_.endHeight = p.y;
    if (record.ceiling) p.y += kCeilingRise;
  }

  bool isCapPoint(const SectionRecord& record, int k) const {
    if (!s_.blockBuilt) return k == record.segments;
    const TerrainBlockPiece& piece = *record.piece;
    if (!piece.exit) return false;
    // In mode 3 an end offset moves the last point away from the line, so the next section joins
    // at the point before it.
    if (s_.mode != 3 || isZero(piece.endoffset)) return k == record.segments;
    return k == record.segments - 1;
  }

  // Outside mode 3 the offsets just move the two end points. In mode 3 after an open section, a
  // start offset moves point 0 and the unmoved start becomes point 1, so the first segment bridges
  // the two.
  void applyOffsets(const TerrainBlockPiece& piece, int k, int segments, CCPoint& p) {
    if (s_.mode != 3) {
      if (k == 0) p = ccpAdd(p, piece.startoffset);
      if (k == segments) p = ccpAdd(p, piece.endoffset);
      return;
    }
    const bool afterOpen = s_.hasPrevious && s_.previousMode == 2;
    if (k == 0 && afterOpen) {
      remembered_ = p;
      p = ccpAdd(p, piece.startoffset);
    } else if (k == 1 && s_.hasPrevious) {
      // Without an open section before, nothing was remembered: the point stays.
      if (!isZero(piece.startoffset) && afterOpen) p = remembered_;
    } else if (k == segments) {
      p = ccpAdd(p, piece.endoffset);
    }
  }

  void queueEdges(const SectionRecord& record, int k, const CCPoint& t, const CCPoint& b) {
    // One-sided ground gets the top line alone; otherwise the band becomes a closed outline with
    // an edge across each end. With custom shading t equals b, and queue drops those end edges for
    // having no length.
    const bool oneSided = s_.stage->hasOneSidedGround();
    if (k == 0) {
      if (!oneSided) queue(record, t, b);
      return;
    }
    queue(record, previousT_, t);
    if (!oneSided) {
      queue(record, previousB_, b);
      if (k == record.segments) queue(record, t, b);
    }
  }

  void queue(const SectionRecord& record, const CCPoint& a, const CCPoint& b) {
    // Box2D refuses what it cannot tell from a point.
    if (distance(a, b) < b2_linearSlop) return;
    // A procedural record bars coins on ceilings only, while a block piece's own coins flag
    // replaces that answer. loopCentre points into the piece, so the piece must outlive the queued
    // edge.
    PendingEdge edge{a, b, record.ceiling, false, nullptr};
    if (record.piece) {
      edge.noCoins = !record.piece->coins;
      edge.loop = record.piece->hasLoopCentre;
      edge.loopCentre = edge.loop ? &record.piece->loopCenter : nullptr;
    }
    r_.edges.push_back(edge);
  }

  const StripSection& s_;
  StripResult& r_;
  const CCPoint origin_;
  float fillU_ = 0.0f, surfaceU_ = 0.0f;
  CCPoint previousT_, previousB_;
  CCPoint remembered_;
};

}  // namespace

void SectionRecord::allocate() {
  // Two vertices a point: 4 segments make 10 vertices and 50 floats. Calling this again clears
  // what was built.
  const std::size_t floats = static_cast<std::size_t>(vertexCount()) * kStripVertexFloats;
  fill.assign(floats, 0.0f);
  groundSurface.assign(hasGroundSurface ? floats : 0, 0.0f);
  ceilingSurface.assign(hasCeilingSurface ? floats : 0, 0.0f);
}

void buildSectionStrips(const StripSection& section, std::vector<SectionRecord>& records, StripResult& result) {
  if (!section.stage) return;
  StripBuilder builder(section, result);
  for (SectionRecord& record : records) builder.build(record);
}
