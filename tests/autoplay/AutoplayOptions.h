#pragma once
// What one autoplay run does: the stage and vehicle, the frame time, when the
// frame is drawn, the key script, when it ends and which frames it keeps as
// pictures. Parsed from the command line; tests and the benchmark fill it in
// directly.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace autoplay {

enum class DrawMode {
  always,           // every frame is drawn
  never,            // no frame is drawn (pictures still are)
  screenshotsOnly,  // only the frames that are read back
};

// One key change of the script. The time counts from the frame in which the
// run's scene was made (frame 0).
struct KeyEvent {
  bool byFrame = false;
  int frame = 0;
  double seconds = 0.0;
  int virtualKey = 0;
  bool down = true;
};

// Who works the pedals: the key script alone, or the levelling driver (gas
// on the ground; in the air gas or brake until the chassis lies within
// 0.2 rad of the ground's slope below it), pressing keys as a script would.
enum class Pilot { script, level };

struct Options {
  int stageIndex = 1;  // CountrySide
  int carIndex = 1;    // the Jeep
  Pilot pilot = Pilot::script;
  double frameTime = 1.0 / 60.0;
  int width = 800;
  int height = 480;
  DrawMode draw = DrawMode::always;
  unsigned seed = 1;
  // Wall time at start-up, in milliseconds since 1970 UTC (the day of the
  // daily challenge follows it). Default 2026-01-01 00:00 UTC.
  std::int64_t clockMs = 1767225600000;
  // Empty: a fresh folder in the system's temporary directory, removed after.
  std::string dataDir;
  // Start the ad library at boot as the host does at launch (offline), so
  // remote settings stored in the data folder reach the game.
  bool adLibrary = false;
  // Integer user-default keys written into the store before the run starts
  // (e.g. "vtx1-nitro" = 3 boosters), after start-up has loaded the saves.
  std::vector<std::pair<std::string, int>> presetInts;
  // A host-configuration file for the run (e.g. the ad networks' placeholder
  // identifiers, which turn the house ads on); empty: none.
  std::string hostConfigFile;
  // A car file for the garage car (vehicle 0): installed in the data folder
  // under a car key and selected before the run, so --car 0 drives it.
  // Empty: none.
  std::string garageCarFile;
  // The system language the game starts in, as a two-letter code ("de",
  // "ja"): start-up picks its translation as it does on a fresh install.
  std::string language = "en";

  // Empty means the default: the gas held for the whole run.
  std::vector<KeyEvent> script;
  bool scriptGiven = false;

  // The end: this long after the result screen opens, or (unset) when the
  // result shows its continue prompt.
  std::optional<double> afterResult;
  // Then press and release confirm and wait until the run has been left.
  bool confirmExit = false;
  // Frames of the menu the exit returns to, drawn before the end.
  int menuFramesAfterExit = 0;
  // Ends the run early at this simulated time (a normal end, for short runs).
  std::optional<double> stopAt;
  // The run fails when it reaches this many frames.
  int frameCap = 60 * 60 * 5;

  // A menu screen to show instead of a run (see isMenuScreenName), with
  // stageIndex and carIndex as its selections; pictures by --shot-frames, the
  // end at stopAt (default 3 s). Empty: a run.
  std::string menu;

  std::string screenshotDir = "autoplay-shots";
  std::vector<int> screenshotFrames;
  std::vector<double> resultScreenshotTimes;  // seconds after the result opened

  // Buttons of the result screen tapped this long after the result opened
  // (see isResultTapTarget), in time order.
  struct ResultTap {
    std::string target;
    double seconds = 1.5;
  };
  std::vector<ResultTap> resultTaps;
  // A full-screen video ad is closed as soon as its close button shows, as a
  // player who watches it to the end does.
  bool watchVideos = false;
  // Every drawn frame is drawn only where it changed, then again whole, and
  // the two pictures must be the same (the run fails at the first that is not).
  bool checkDamage = false;
  // Every drawn frame is drawn again with each quad drawn itself, never from
  // a still quad's copy, and the two pictures must be the same.
  bool checkStillCopies = false;
};

// The script in force: the given one, or the gas held from the start.
std::vector<KeyEvent> effectiveScript(const Options& options);
// The names --menu takes.
bool isMenuScreenName(const std::string& name);

// Virtual key by name ("right", "enter", "pad-a", ...) or number; -1 if unknown.
int virtualKeyByName(const std::string& name);

// "20s:right:up", "120f:enter:down" or "1.5:escape:down" (seconds) events
// separated by commas. False with *error on a malformed event.
bool parseScript(const std::string& text, std::vector<KeyEvent>* script, std::string* error);

// The command line (argv[1..]). False with *error on a bad option; *help set
// for --help.
bool parseCommandLine(int argc, const char* const* argv, Options* options, std::string* error, bool* help);

// "2026-03-05", "2026-03-05T13:30" or "2026-03-05T13:30:15", read as UTC,
// into milliseconds since 1970. False for anything else.
bool parseUtcTime(const std::string& text, std::int64_t* milliseconds);

const char* usageText();

}  // namespace autoplay
