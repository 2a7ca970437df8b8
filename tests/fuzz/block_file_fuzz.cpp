// The block file reader on arbitrary text: no crash, no hang, and every
// block it keeps is usable by the section builder: it has a length, and
// ground to enter and leave by.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "world/scene/WorldTerrainBlocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TerrainBlockProvider* provider = TerrainBlockProvider::getInstance();
  provider->loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  for (const TerrainBlock& block : provider->getBlocks()) {
    if (!std::isfinite(block.width) || !(block.width > 0.0f) || !std::isfinite(block.widthGrowth)) std::abort();
    bool entry = false, exit = false;
    for (const TerrainBlockPiece& piece : block.pieces) {
      entry = entry || (piece.entry && !piece.ceiling);
      exit = exit || (piece.exit && !piece.ceiling);
    }
    if (!entry || !exit) std::abort();
    for (const TerrainBlockPiece& piece : block.pieces) {
      if (piece.points.size() < 2) std::abort();  // the builder needs a segment
      for (const cocos2d::CCPoint& p : piece.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
    }
    if (provider->findBlock(block.name) == nullptr) std::abort();
  }
  return 0;
}
