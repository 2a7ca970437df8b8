/*
 * Builds the sorted list of terrain blocks from a block file. load fetches the text, and loadText
 * makes one block per JSON body, passing its fixtures to a TerrainBlockReader that sorts them by
 * name into pieces, pits, secrets, references, objects and embedded bodies. The reader also leaves
 * the block's entry and exit points in the provider, from which loadText takes the width and
 * height. Blocks that cannot be measured are dropped before the final sort, and findBlock then
 * searches the result.
 */
#include "world/scene/WorldTerrainBlocks.h"

#include <algorithm>

#include "world/scene/WorldSceneJson.h"

using namespace cocos2d;
namespace sj = scene_json;

namespace {

// Far beyond any stage's block list; a file claiming more is cut short.
constexpr std::size_t kMaxBlocks = 2048;

TerrainBlockProvider* instance = nullptr;

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Tests that the key is there, not what it holds: a centre at the origin is written as the number
// 0, and sj::point reads that as (0, 0).
bool hasCircleCentre(const Json::Value& fixture) {
  const Json::Value& circle = fixture["circle"];
  return circle.isObject() && circle.isMember("center");
}

std::vector<CCPoint> polygonOf(const Json::Value& fixture) {
  const Json::Value& polygon = fixture["polygon"];
  return polygon.isObject() ? sj::vertices(polygon["vertices"]) : std::vector<CCPoint>();
}

// zOrder, useGameContentNode, params and script: the keys object records and
// embedded bodies share.
template <class Record>
void readObjectProperties(const Json::Value& fixture, Record& record) {
  // Each value sits under a key named after its type. A listed property whose value is missing or
  // of another type sets 0, false or empty text; a property that is absent leaves the record's
  // default.
  sj::forEachProperty(fixture, [&record](const std::string& name, const Json::Value& entry) {
    if (name == "zOrder") record.zOrder = sj::integer(entry["int"]);
    else if (name == "useGameContentNode") record.useGameContentNode = sj::boolean(entry["bool"]);
    else if (name == "params") record.params = sj::text(entry["string"]);
    else if (name == "script") record.script = sj::text(entry["string"]);
  });
}

}  // namespace

TerrainBlockProvider* TerrainBlockProvider::getInstance() {
  if (!instance) instance = new TerrainBlockProvider();
  return instance;
}

void TerrainBlockProvider::destroyInstance() {
  delete instance;
  instance = nullptr;
}

// The pointer leads into the vector itself, so anything that adds, sorts or clears blocks spoils
// it. Among equal names the sorted order decides: the lowest row wins, then the smallest x.
const TerrainBlock* TerrainBlockProvider::findBlock(const std::string& name) const {
  auto it = std::find_if(blocks.begin(), blocks.end(), [&name](const TerrainBlock& b) { return b.name == name; });
  return it == blocks.end() ? nullptr : &*it;
}

void TerrainBlockProvider::load(const std::string& fileName) {
  if (fileName == loadedName) return;
  blocks.clear();
  std::string contents;
  if (!sj::readFile(fileName, contents)) {
    CCLog("Block file \"%s\" could not be read; the stage has no blocks", fileName.c_str());
    // Forgetting the name lets a later load of the same file try again.
    loadedName.clear();
    return;
  }
  loadText(contents, fileName);
}

// Serves exactly one block: the two flags start false with each reader and tell whether this block
// supplied its own entry and exit. It holds references, so the provider and the block must outlive
// it.
class TerrainBlockReader {
 public:
  TerrainBlockReader(TerrainBlockProvider& provider, TerrainBlock& block) : provider_(provider), block_(block) {}

  // The prefixes are tested before the exact names. Everything else, unnamed fixtures included, is
  // tried as a track piece, and readPiece drops it if it has no chain of at least two points.
  void readFixture(const Json::Value& fixture) {
    if (!fixture.isObject()) return;
    const std::string name = sj::text(fixture["name"]);
    if (startsWith(name, "o_")) readSceneRef(fixture, name);
    else if (startsWith(name, "s_")) readObject(fixture, name);
    else if (startsWith(name, "e_")) readEmbedded(fixture, name);
    else if (name == "pit") readPit(fixture);
    else if (name == "secret") readSecret(fixture);
    else readPiece(fixture);
  }

 private:
  void readPiece(const Json::Value& fixture) {
    TerrainBlockPiece piece;
    const Json::Value& chain = fixture["chain"];
    if (chain.isObject()) piece.points = sj::vertices(chain["vertices"]);
    if (piece.points.size() < 2) return;  // no ground to lay
    // Entry and exit pieces are ordered by x because their first and last points become the
    // block's ends: x values 900, 0, 400 become 0, 400, 900. The stable sort keeps points of equal
    // x in drawn order. Other pieces keep the file's order.
    const auto byX = [&piece] {
      std::stable_sort(piece.points.begin(), piece.points.end(),
                       [](const CCPoint& a, const CCPoint& b) { return a.x < b.x; });
    };
    // Properties arrive in file order, and a growth value reaches the block only if "exit" was
    // already read as true. Of several such values, the last one stands.
    sj::forEachProperty(fixture, [&](const std::string& name, const Json::Value& entry) {
      if (name == "entry" || name == "exit") {
        const bool on = sj::boolean(entry["bool"]);
        (name == "entry" ? piece.entry : piece.exit) = on;
        if (on) byX();
      } else if (name == "coins") {
        piece.coins = sj::boolean(entry["bool"]);
      } else if (name == "ceiling") {
        piece.ceiling = sj::boolean(entry["bool"]);
      } else if (name == "dx" || name == "enddx") {
        const float v = sj::number(entry["float"]);
        (name == "dx" ? piece.dx : piece.enddx) = v;
        if (piece.exit) block_.widthGrowth = v;
      } else if (name == "dy" || name == "enddy") {
        const float v = sj::number(entry["float"]);
        (name == "dy" ? piece.dy : piece.enddy) = v;
        if (piece.exit) block_.heightGrowth = v;
      } else if (name == "startoffset") {
        piece.startoffset = sj::point(entry["vec2"]);
      } else if (name == "endoffset") {
        piece.endoffset = sj::point(entry["vec2"]);
      } else if (name == "loopCenter") {
        piece.loopCenter = sj::point(entry["vec2"]);
        piece.hasLoopCentre = true;
      }
    });
    // Done after all properties, so it does not matter where "ceiling" stood in the list and the
    // points are already sorted. A ceiling never sets the block's ends; of several exit pieces,
    // the last one read does.
    if (!piece.ceiling) {
      if (piece.exit) provider_.exitPoint = piece.points.back();
      if (piece.entry) provider_.entryPoint = piece.points.front();
      sawExit_ = sawExit_ || piece.exit;
      sawEntry_ = sawEntry_ || piece.entry;
    }
    // The move empties the piece, so its points must be read before this.
    block_.pieces.push_back(std::move(piece));
  }

  // Reduces the outline to its bounding box. Vertices (0,0), (10,0), (10,4), (0,4) give centre
  // (5,2), width 10 and height 4. As y points up, the corners are the top left (0,4) and top right
  // (10,4).
  void readPit(const Json::Value& fixture) {
    const std::vector<CCPoint> v = polygonOf(fixture);
    if (v.empty()) return;
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (const CCPoint& p : v) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    TerrainBlockPit pit;
    pit.centre = CCPoint((minX + maxX) / 2.0f, (minY + maxY) / 2.0f);
    pit.cornerA = CCPoint(minX, maxY);
    pit.cornerB = CCPoint(maxX, maxY);
    pit.width = maxX - minX;
    pit.height = maxY - minY;
    sj::forEachProperty(fixture, [&pit](const std::string& name, const Json::Value& entry) {
      if (name == "enddx") pit.growthX = sj::number(entry["float"]);
      else if (name == "enddy") pit.growthY = sj::number(entry["float"]);
      else if (name == "type") pit.liquidKind = sj::integer(entry["int"]);
    });
    block_.pits.push_back(pit);
  }

  void readSecret(const Json::Value& fixture) {
    std::vector<CCPoint> v = polygonOf(fixture);
    if (!v.empty()) block_.secrets.push_back(std::move(v));
  }

  void readSceneRef(const Json::Value& fixture, const std::string& name) {
    if (!hasCircleCentre(fixture)) return;
    TerrainBlockSceneRef ref;
    ref.name = name;
    ref.centre = sj::point(fixture["circle"]["center"]);
    ref.radius = sj::number(fixture["circle"]["radius"]);
    sj::forEachProperty(fixture, [&ref](const std::string& key, const Json::Value& entry) {
      if (key == "motorSpeed") ref.motorSpeed = sj::number(entry["float"]);
      else if (key == "zOrder") ref.zOrder = sj::integer(entry["int"]);
      else if (key == "useGameContentNode") ref.useGameContentNode = sj::boolean(entry["bool"]);
      else if (key == "params") ref.params = sj::text(entry["string"]);
    });
    block_.sceneRefs.push_back(std::move(ref));
  }

  // A circle gives a position and no vertices; without one, the polygon gives vertices and the
  // position keeps its default. With neither, the object is dropped.
  void readObject(const Json::Value& fixture, const std::string& name) {
    TerrainBlockObject object;
    object.name = name;
    if (hasCircleCentre(fixture)) {
      object.position = sj::point(fixture["circle"]["center"]);
    } else {
      object.vertices = polygonOf(fixture);
      if (object.vertices.empty()) return;
    }
    readObjectProperties(fixture, object);
    block_.objects.push_back(std::move(object));
  }

  void readEmbedded(const Json::Value& fixture, const std::string& name) {
    if (hasCircleCentre(fixture)) return;
    TerrainBlockEmbedded body;
    body.name = name;
    body.vertices = polygonOf(fixture);
    if (body.vertices.empty()) return;
    // The plain mean of the vertices, not the centre of the area: (0,0), (4,0), (4,2), (0,2) give
    // (2,1), but a further vertex at (4,1) shifts it to (2.4,1). The check above rules out
    // dividing by zero.
    CCPoint sum(0.0f, 0.0f);
    for (const CCPoint& p : body.vertices) sum = sum + p;
    body.position = CCPoint(sum.x / static_cast<float>(body.vertices.size()),
                            sum.y / static_cast<float>(body.vertices.size()));
    readObjectProperties(fixture, body);
    block_.embedded.push_back(std::move(body));
  }

  TerrainBlockProvider& provider_;
  TerrainBlock& block_;

 public:
  // The block laid an entry and an exit piece of its own (not a ceiling's).
  bool measured() const { return sawEntry_ && sawExit_; }

 private:
  bool sawEntry_ = false;
  bool sawExit_ = false;
};

void TerrainBlockProvider::loadText(const std::string& contents, const std::string& fileName) {
  blocks.clear();
  loadedName = fileName;
  Json::Value root;
  if (!sj::parseObject(contents, fileName, root)) return;
  const Json::Value& bodies = root["body"];
  if (!bodies.isArray()) return;
  std::size_t refused = 0;
  for (const Json::Value& body : bodies) {
    if (blocks.size() >= kMaxBlocks) {
      CCLog("%s: more than %zu blocks, the rest is ignored", fileName.c_str(), kMaxBlocks);
      break;
    }
    if (!body.isObject()) continue;
    // Filled as a local and moved into the list only once accepted, so a refused block never shows
    // up there.
    TerrainBlock block;
    block.name = sj::text(body["name"]);
    block.position = sj::point(body["position"]);
    // A duplicate is reported but still kept. Only blocks accepted so far are compared.
    for (const TerrainBlock& earlier : blocks)
      if (earlier.name == block.name) CCMessageBox(block.name.c_str(), "Duplicate block");
    TerrainBlockReader reader(*this, block);
    const Json::Value& fixtures = body["fixture"];
    if (fixtures.isArray())
      for (const Json::Value& fixture : fixtures) reader.readFixture(fixture);
    sj::forEachProperty(body, [&block](const std::string& name, const Json::Value& entry) {
      if (name == "row") block.row = sj::integer(entry["int"]);
      else if (name == "type") block.type = sj::integer(entry["int"]);
      else if (name == "surfaceTextureId") block.surfaceTextureId = sj::integer(entry["int"]);
    });
    // An entry at (0,10) and an exit at (500,40) give 500 by 30. The points persist in the
    // provider from block to block, so these numbers mean something only if measured() holds,
    // which is checked next. The height may be zero or negative.
    block.width = exitPoint.x - entryPoint.x;
    block.height = exitPoint.y - entryPoint.y;
    // A block the road cannot enter and leave, or that has no length, would
    // lay its ground at the section's start and stop the car: another scene
    // export read as a block file looks like this.
    if (!reader.measured()) {
      CCLog("%s: block \"%s\" has no entry and exit pieces; it is left out", fileName.c_str(), block.name.c_str());
      ++refused;
      continue;
    }
    if (!(block.width > 0.0f)) {
      CCLog("%s: block \"%s\" is %g wide; it is left out", fileName.c_str(), block.name.c_str(), block.width);
      ++refused;
      continue;
    }
    blocks.push_back(std::move(block));
  }
  if (blocks.empty() && refused > 0)
    CCLog("%s holds no usable block (%zu left out); the stage has no blocks", fileName.c_str(), refused);
  // Rows ascend, and x ascends within a row: (row 1, x 0), (row 0, x 900), (row 0, x 100) end as
  // row 0 at 100, row 0 at 900, row 1 at 0. Full ties keep the file's order.
  std::stable_sort(blocks.begin(), blocks.end(), [](const TerrainBlock& a, const TerrainBlock& b) {
    return a.row != b.row ? a.row < b.row : a.position.x < b.position.x;
  });
}
