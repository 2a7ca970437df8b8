// A block record's settings text as the section factory reads it (a gem's
// worth) on arbitrary input: never throws, never more than the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "objects/SectionObjectCreators.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int value = sectionGemValue(std::string(reinterpret_cast<const char*>(data), size));
  if (value < 1 || value > 1000) std::abort();
  return 0;
}
