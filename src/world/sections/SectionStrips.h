#pragma once
// The ground strips of one track section: from its records (block pieces or
// procedural stretches) to the fill and surface vertices, the end caps the
// next section joins to, the joints that keep texture coordinates running
// across touching pieces, and the queued physics edges. Host data only: no
// GL and no Box2D here, so the geometry can be checked on its own.
#include <deque>
#include <vector>

#include "cocos2d.h"

class Stage;
struct TerrainBlockPiece;

// The state of a line's last vertex, from which the next section goes on.
struct SectionCap {
  cocos2d::CCPoint position;
  cocos2d::CCPoint normal;
  float step = 0.0f;  // last surface step
  float fillU = 0.0f;
  float surfaceU = 0.0f;
  bool valid = false;
};

struct SectionJoint {
  float x = 0.0f, y = 0.0f, fillU = 0.0f, surfaceU = 0.0f;
};

struct PendingEdge {
  cocos2d::CCPoint a, b;
  bool noCoins = false;
  bool loop = false;
  const cocos2d::CCPoint* loopCentre = nullptr;  // the piece's, when loop
};

// Five floats a vertex: x, y, z, u, v.
constexpr int kStripVertexFloats = 5;

struct SectionRecord {
  const TerrainBlockPiece* piece = nullptr;  // none for procedural records
  int segments = 0;
  bool ceiling = false;
  bool hasGroundSurface = false;
  bool hasCeilingSurface = false;
  std::vector<float> fill, groundSurface, ceilingSurface;

  int vertexCount() const { return 2 * segments + 2; }
  // Zeroed host arrays of the record's strips.
  void allocate();
};

// What the builder reads of the section and its stage.
struct StripSection {
  Stage* stage = nullptr;
  int index = 0;
  int fallbackIndex = 0;
  cocos2d::CCPoint start;
  float blockWidth = 0.0f, blockHeight = 0.0f;
  bool blockBuilt = false;
  int mode = 0;  // ground mode 0..3
  bool ceilingOff = true;
  bool customShading = false;
  // Copied from the stage when the section was made.
  float surfaceOffset = 0.0f;  // W1
  float surfaceWidth = 0.0f;   // W2
  float fillUScale = 0.0f;
  float fillV = 0.0f;
  // The previous section of the spawner, when there is one.
  bool hasPrevious = false;
  int previousMode = 0;
  SectionCap previousGroundCap, previousCeilingCap;
};

// What the builder leaves besides the records' vertices.
struct StripResult {
  SectionCap groundCap, ceilingCap;
  std::vector<SectionJoint> joints;
  std::deque<PendingEdge> edges;
  float flatHeight = 0.0f;
  float shift = 0.0f;
  float startHeight = 0.0f, endHeight = 0.0f;
};

// Fills every record's arrays in order; the records must be allocated.
void buildSectionStrips(const StripSection& section, std::vector<SectionRecord>& records, StripResult& result);
