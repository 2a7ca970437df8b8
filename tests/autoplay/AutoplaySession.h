#pragma once
// A headless game session for automated runs: boots as the program does
// (application object, start-up, loading screen) on the headless host's
// off-screen GL context, with null audio, a manual platform clock that moves
// only with the simulated frames, seeded random sequences and a private data
// folder. Then it starts runs the way the vehicle tab's play action does and
// drives them frame by frame, injecting keys through GameController as the
// host does.
//
// One session per process: the engine and the game keep process-wide state.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AutoplayOptions.h"
#include "AutoplaySummary.h"
#include "winrt/WindowsTools.h"

class GameLayer;

namespace autoplay {

class Session {
 public:
  explicit Session(Options options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // False (with error()) when the context, the start-up or the loading
  // screen failed.
  bool ok() const { return m_error.empty(); }
  const std::string& error() const { return m_error; }
  const Options& options() const { return m_options; }
  // With checkDamage: the first frame whose damage drawing differed from
  // the whole frame (empty: none did).
  const std::string& damageError() const { return m_damageError; }
  // With checkDamage: how the checked frames were drawn (whole, in a box, not at all).
  struct DamageFrames {
    int whole = 0;
    int box = 0;
    int none = 0;
  };
  const DamageFrames& damageFrames() const { return m_damageFrames; }
  // With checkStillCopies: the first frame whose picture differed from the
  // frame drawn with no copies (empty: none did), and how many were compared.
  const std::string& stillCopyError() const { return m_stillCopyError; }
  int stillCopyFrames() const { return m_stillCopyFrames; }

  // Selects the options' stage and vehicle and replaces the running scene
  // with a new run, as the vehicle tab's play action does. Frame numbers
  // count from here.
  bool startRun();
  // Another stage and vehicle for the next startRun (benchmarks that walk
  // the whole game in one session).
  void select(int stageIndex, int carIndex) {
    m_options.stageIndex = stageIndex;
    m_options.carIndex = carIndex;
  }
  // One frame of the options' frame time, drawn when asked.
  void stepFrame(bool draw);
  // The levelling driver's keys for the next frame (play() calls it itself
  // with the level pilot; a caller stepping frames calls it before each).
  void flyLevel();
  // A key change as the host raises it; it takes effect in the next frame.
  void pressKey(int virtualKey, bool down);
  // The run layer alive now (null between runs and after leaving).
  GameLayer* runLayer() const;

  // Writes the frame drawn last into the options' picture folder.
  Screenshot takeScreenshot(const std::string& name);

  // Plays the options' whole scenario: starts a run, follows the key script,
  // takes the pictures and stops at the chosen end.
  Summary play();
  // Shows the options' menu screen instead of a run; frame numbers count
  // from here. False when the screen could not be made.
  bool showMenu();

  // Frames since startRun and the simulated time they make.
  int runFrames() const { return m_runFrames; }
  double simulatedSeconds() const { return m_runFrames * m_options.frameTime; }

 private:
  // The --garage-car file as the garage's own car file, selected; false
  // (with the error) when the game would not read it as a car.
  bool installGarageCar();
  struct Platform;

  bool boot();
  void shutDown();
  bool drawThisFrame(bool pictureSoon) const;
  void applyScript(const std::vector<KeyEvent>& script, std::vector<bool>& done);
  void holdKey(int virtualKey, bool down);
  void observeRun(Summary& summary);
  void observeTrees(Summary& summary);
  // Draws the frame just drawn again whole and compares the two pictures.
  void checkDamageDrawing();
  // Draws the frame just drawn again with every quad drawn itself and
  // compares the two pictures.
  void checkStillCopies();
  bool leftRun() const;
  Summary playMenu();
  // The shares the run asked for, their pictures copied beside the others.
  void collectShares(Summary& summary);

  Options m_options;
  std::string m_error;
  std::string m_damageError;
  DamageFrames m_damageFrames;
  std::string m_stillCopyError;
  int m_stillCopyFrames = 0;
  std::unique_ptr<Platform> m_platform;
  std::vector<WindowsTools::SharePackage> m_shares;  // as the desktop's share got them
  int m_runFrames = 0;
  int m_runsAtStart = 0;
  // The run's trees in the last observed frame, for counting each once.
  struct SeenTree {
    float baseX = 0.0f;
    bool met = false;
    bool broken = false;
  };
  std::map<const void*, SeenTree> m_seenTrees;
};

}  // namespace autoplay
