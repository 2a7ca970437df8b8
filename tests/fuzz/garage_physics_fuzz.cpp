// The garage physics file read into a fixed set of records: outlines and
// slots from hostile input must be refused, never trusted.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "garage/GarageLibJsonParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PartMap parts;
  parts[1] = std::make_unique<LibChassis>();
  parts[1]->libid = 1;
  parts[21] = std::make_unique<LibEngine>();
  parts[21]->libid = 21;
  GarageLibJsonParser::getInstance()->readPhysicsText(std::string(reinterpret_cast<const char*>(data), size), parts);
  for (const ChassisSlot& slot : static_cast<LibChassis*>(parts[1].get())->slots) outlineBounds(slot.shape);
  return 0;
}
