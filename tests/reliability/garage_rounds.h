#pragma once
// Kill-mid-save rounds on the garage's car saves: the garage driver saves
// cars as the workbench does on a kept folder and is killed at a random
// moment or right after a writer's temporary file appears. After each kill
// the next start (the driver with --start-only) must list every car whose
// file was complete, in a filled slot and unchanged, and every car seen in
// an earlier round must still be there (cars are told apart by the number
// the driver gives each, which edits keep).
#include <filesystem>
#include <string>

namespace reliability {

struct GarageRoundOptions {
  std::string driver;
  std::filesystem::path folder;  // one kept folder per job below it
  int rounds = 50;
  int jobs = 1;
  unsigned seed = 1;
};

struct GarageTally {
  int passed = 0;
  int failed = 0;
  int killedInWrite = 0;
  int killedAnywhere = 0;
  int notKilled = 0;
  int carsChecked = 0;
};

// Runs the rounds, printing one line per failure.
GarageTally runGarageRounds(const GarageRoundOptions& options);

}  // namespace reliability
