#pragma once
// What an autoplay run reports: one JSON line with the run's numbers, how it
// ended and the pictures it kept.
#include <string>
#include <vector>

namespace autoplay {

struct Screenshot {
  std::string file;  // name inside the pictures folder
  int frame = 0;
  // The car's chassis in picture pixels (origin bottom-left); -1 without a car.
  int carX = -1;
  int carY = -1;
};

// A share the run asked for, as the share target received it.
struct SharedPackage {
  std::string title;
  std::string picture;  // the shared picture's file name; empty: none
};

struct Summary {
  int car = -1;  // the vehicle index the run actually built (-1: no run)
  // The stage whose look was played: the stage's id, or for the daily
  // challenge the id of the stage it wraps (-1: no run).
  int stageLook = -1;
  int frames = 0;
  double simulatedSeconds = 0.0;
  int distance = 0;
  int coins = 0;
  int gems = 0;
  int flips = 0;
  int backFlips = 0;
  int neckFlips = 0;
  int airTimes = 0;
  int boosters = 0;  // boosters the run fired
  // Why the run itself ended: "driver_down", "out_of_fuel",
  // "driver_down_out_of_fuel", or "none" while it still went on.
  std::string runEnd = "none";
  // Why the harness stopped: "continue_prompt", "result_time", "left_run",
  // "time_limit"; failures: "frame_cap", "boot_failed".
  std::string endReason;
  int resultFrame = -1;  // the frame in which the result screen opened
  int runsStarted = 0;   // runs made (a restart makes one more)
  int settingsWrites = 0;  // user-default store replaced on disk
  int saveFileWrites = 0;  // save-file saves asked for
  bool leftRun = false;    // no run layer was left alive at the end
  int liveRunLayers = 0;   // run layers alive at the end
  // Cloth capes hanging in the run's world (the vampire driver's), whether
  // every vertex they gave was finite in every observed frame, and how far
  // the cape's far end trails behind the body it hangs from.
  int capes = 0;
  bool capeFinite = true;
  double capeTrail = 0.0;
  // Breakable trees along the road (scenery trees not counted): met once
  // the car came up to the trunk, broken once one of its hinges snapped.
  int treesMet = 0;
  int treesBroken = 0;
  // The lowrider's hydraulic launches in the run and its hop and jump
  // records (cm) at the end (all 0 for other vehicles).
  int lowriderLaunches = 0;
  int lowriderHop = 0;
  int lowriderJump = 0;
  // The garage car's part records (vehicle 0): tyres by slot, engines.
  std::vector<int> garageTires;
  std::vector<int> garageEngines;
  std::string error;
  std::vector<Screenshot> screenshots;
  std::vector<SharedPackage> shares;
  int videosWatched = 0;  // full-screen video ads closed after their countdown

  bool failed() const { return endReason == "frame_cap" || endReason == "boot_failed" || !error.empty(); }
  // One line, keys in a fixed order, numbers printed the same way every time.
  std::string toJson() const;
};

}  // namespace autoplay
