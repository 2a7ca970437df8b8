// Block files of block-built stages: any bytes give blocks or none.
#include "FuzzSupport.h"
#include "gameplay/WorldTerrainBlocks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TerrainBlockProvider* provider = TerrainBlockProvider::getInstance();
  provider->loadText(fuzz::text(data, size), "fuzz_blocks.json");
  for (const TerrainBlock& block : provider->getBlocks()) provider->findBlock(block.name);
  return 0;
}
