#pragma once
// The terrain blocks of a block-built stage: the pre-drawn track pieces of
// the stage's block file, read once per stage and found by name. Block
// coordinates are world units from the block's own origin, y up.
#include <memory>
#include <string>
#include <vector>

#include "cocos2d.h"

struct TerrainBlockPiece {
  std::vector<cocos2d::CCPoint> points;
  bool entry = false, exit = false, ceiling = false, coins = true;
  bool hasLoopCentre = false;  // "loopCenter" was given
  float dx = 0, dy = 0, enddx = 0, enddy = 0;
  cocos2d::CCPoint loopCenter, startoffset, endoffset;
};

struct TerrainBlockPit {
  cocos2d::CCPoint centre, cornerA, cornerB;
  float width = 0, height = 0;
  int liquidKind = 0;
  float growthX = 0, growthY = 0;
};

// A reference to a body of the stage's objects file ("o_" fixtures).
struct TerrainBlockSceneRef {
  std::string name, params;
  cocos2d::CCPoint centre;
  float radius = 0, motorSpeed = 0;
  int zOrder = 0;
  bool useGameContentNode = false;
};

// A named level object ("s_" fixtures).
struct TerrainBlockObject {
  std::string name, script, params;
  cocos2d::CCPoint position;
  std::vector<cocos2d::CCPoint> vertices;
  int zOrder = 0;
  bool useGameContentNode = false;
};

// An embedded body ("e_" fixtures); its position is the mean of its vertices.
struct TerrainBlockEmbedded {
  std::string name, script, params;
  std::vector<cocos2d::CCPoint> vertices;
  cocos2d::CCPoint position;
  int zOrder = 0;
  bool useGameContentNode = false;
};

struct TerrainBlock {
  std::string name;
  std::vector<TerrainBlockPiece> pieces;
  std::vector<TerrainBlockPit> pits;
  std::vector<TerrainBlockSceneRef> sceneRefs;
  std::vector<TerrainBlockObject> objects;
  std::vector<std::vector<cocos2d::CCPoint>> secrets;
  std::vector<TerrainBlockEmbedded> embedded;
  float width = 0, height = 0;
  float widthGrowth = 0, heightGrowth = 0;
  cocos2d::CCPoint position;
  int row = 0, type = 0, surfaceTextureId = 0;
};

class TerrainBlockProvider {
 public:
  // Created empty on first use, kept until the program ends.
  static TerrainBlockProvider* getInstance();
  // Drops the process-wide provider (tests, program end).
  static void destroyInstance();

  // Reads a block file unless it is the one already held. An unreadable file
  // leaves no blocks and forgets the name; a broken one leaves no blocks but
  // keeps the name, so it is not read again.
  void load(const std::string& fileName);
  // The first block of that exact name, or null; valid until another load.
  const TerrainBlock* findBlock(const std::string& name) const;

  const std::vector<TerrainBlock>& getBlocks() const { return blocks; }
  const std::string& getLoadedName() const { return loadedName; }
  cocos2d::CCPoint getEntryPoint() const { return entryPoint; }
  cocos2d::CCPoint getExitPoint() const { return exitPoint; }

  // The same from text already read; `fileName` is remembered and named in
  // messages. A block without an entry and an exit piece, or not wider than
  // 0, is left out with a log line naming the file and the block.
  void loadText(const std::string& contents, const std::string& fileName);

 private:
  friend class TerrainBlockReader;
  TerrainBlockProvider() = default;

  std::vector<TerrainBlock> blocks;
  std::string loadedName;
  // The entry and exit points of the last block read; a block without its
  // own entry and exit pieces is left out.
  cocos2d::CCPoint entryPoint, exitPoint;
};
