// The garage's slot index as the game reads it: any bytes as the index file,
// read, repaired (or moved aside and rebuilt). Nothing may throw or crash,
// and the slots that come out always have unique car keys and short names.
#include <cstdlib>
#include <fstream>
#include <set>

#include "FuzzSupport.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(makeWritablePath(kGarageIndexFile), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  GarageCarStore store;
  const std::vector<GarageCarEntry> slots = store.loadCarList();
  if (slots.empty()) std::abort();
  std::set<std::string> keys;
  for (const GarageCarEntry& slot : slots) {
    if (!isCarKey(slot.key) || !keys.insert(slot.key).second || slot.name.size() > 50) std::abort();
  }
  // The text alone, as the store reads it.
  GarageCarStore reader;
  if (reader.indexFromJson(fuzz::text(data, size))) reader.fixDuplicateKeys();
  return 0;
}
