// A car file as the game reads it: any bytes on disk, the first line, the
// car definition. Nothing may throw or crash, and a car that loads writes a
// file that loads back to the same car.
#include <cstdlib>
#include <fstream>

#include "FuzzSupport.h"
#include "garage/GarageCarDef.h"
#include "garage/GarageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(makeWritablePath("GARAGE_CAR_1"), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  GarageCarDef car;
  if (!car.loadFromFile("GARAGE_CAR_1")) return 0;
  const std::string written = car.toJson();
  GarageCarDef again;
  if (!again.fromJson(written) || again.toJson() != written) std::abort();
  car.getTires();
  car.getEngines();
  return 0;
}
