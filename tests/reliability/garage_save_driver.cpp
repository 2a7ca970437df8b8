// Saves garage cars as the workbench does, for the kill-mid-save rounds:
// new cars built on the workbench under "NEWCAR" and given their slot, new
// empty slots filled with a car, and slotted cars edited and saved again.
// Every car carries its own number in the chassis tune value "CARID", which
// an edit never changes, so a checker can tell one car from another.
//
//   veltrax-garage-driver --data-dir DIR [--seed N] [--actions N] [--start-only]
//
// The start (the slot list read and mended) comes first; --start-only stops
// there. Exits 0 when every action was carried out.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "garage/GarageCar.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageFiles.h"

namespace {

constexpr const char* kCarIdTune = "CARID";

struct Options {
  std::string dataDir;
  unsigned seed = 1;
  int actions = 40;
  bool startOnly = false;
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    const bool hasValue = i + 1 < argc;
    if (flag == "--start-only") options.startOnly = true;
    else if (flag == "--data-dir" && hasValue) options.dataDir = argv[++i];
    else if (flag == "--seed" && hasValue) options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (flag == "--actions" && hasValue) options.actions = std::atoi(argv[++i]);
    else return false;
  }
  return !options.dataDir.empty();
}

// The next car number: one above any car in a slot.
int nextCarId(const std::vector<GarageCarEntry>& slots) {
  int highest = 0;
  for (const GarageCarEntry& slot : slots) {
    GarageCar car(slot.key);
    if (car.load()) highest = std::max(highest, car.getDef()->chassisDef.getProperty(kCarIdTune));
  }
  return highest + 1;
}

// A car as the workbench builds it: a chassis, two tyres, an engine.
void build(GarageCar& car, int id, std::mt19937& random) {
  GarageCarDef& def = *car.getDef();
  def.chassisDef.setId(1);
  def.chassisDef.setProperty(kCarIdTune, id);
  for (int slot = 0; slot < 2; ++slot) {
    auto* tire = new GarageTireDef();
    tire->setId(10);
    tire->setSlot(slot);
    tire->setPosition(static_cast<float>(random() % 200) - 100.0f, -20.0f);
    tire->setProperty("SIZE", static_cast<int>(random() % 12));
    def.addPart(tire);
  }
  auto* engine = new GarageEngineDef();
  engine->setId(21);
  def.addPart(engine);
}

bool edit(GarageCar& car, std::mt19937& random) {
  GarageCarDef& def = *car.getDef();
  def.chassisDef.setProperty("EDITS", def.chassisDef.getProperty("EDITS") + 1);
  for (GarageTireDef* tire : def.getTires()) tire->setProperty("SIZE", static_cast<int>(random() % 12));
  return car.save();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s --data-dir DIR [--seed N] [--actions N] [--start-only]\n", argv[0]);
    return 2;
  }
  setenv("XDG_DATA_HOME", options.dataDir.c_str(), 1);
  GarageCarStore& store = *garageCarStore();
  store.loadCarList();
  if (options.startOnly) return 0;

  std::mt19937 random(options.seed);
  int id = nextCarId(store.entries);
  for (int action = 0; action < options.actions; ++action) {
    switch (random() % 4) {
      case 0:
      case 1: {  // a new car on the workbench, saved as it is built, then given its slot
        GarageCar car(kNewCarKey);
        build(car, id++, random);
        if (!car.save() || !edit(car, random)) return 1;
        saveGarageCarToSlot(&store, &car);
        if (car.getName() == kNewCarKey) return 1;
        break;
      }
      case 2: {  // a bought slot, filled on the workbench
        const GarageCarEntry slot = store.addEmptySlot();
        GarageCar car(slot.key);
        build(car, id++, random);
        if (!car.save()) return 1;
        saveGarageCarToSlot(&store, &car);
        break;
      }
      default: {  // a slotted car edited
        std::vector<std::string> filled;
        for (const GarageCarEntry& slot : store.entries)
          if (!slot.isEmpty()) filled.push_back(slot.key);
        if (filled.empty()) break;
        GarageCar car(filled[random() % filled.size()]);
        if (car.load() && !edit(car, random)) return 1;
        break;
      }
    }
  }
  return 0;
}
