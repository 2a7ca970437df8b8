#pragma once
// The one list of functions a host of the game provides, and all that the
// program or a harness asks of a host. One file per host implements it: the
// desktop window on X11 (LinuxWindow.cpp) and the off-screen host of
// automated runs (HeadlessGameHost.cpp). The thread that drives a host plays
// its UI thread.
#include <string>

class GameHost {
 public:
  virtual ~GameHost() = default;

  // Makes the window (or the off-screen surface) and starts the game on it.
  // False when that fails; error() says why.
  virtual bool open() = 0;
  // Hands the events that came in to the game and runs the work posted to
  // the UI thread. False once a quit has been asked for.
  virtual bool pumpEvents() = 0;
  // Returns once one more frame of the game is on the surface; false when
  // none came. The headless host draws it here; in the window the page's
  // frame loop draws at the animation interval, and this waits for it.
  virtual bool presentFrame() = 0;
  // Asks the host to quit; any thread may ask. The game's own quit
  // (requestHostQuit) comes here too.
  virtual void requestQuit() = 0;
  // The one way out of an opened host: the game saves, then the game, the
  // surface and the window are torn down.
  virtual void close() = 0;

  const std::string& error() const { return mError; }

 protected:
  std::string mError;
};

// The program's loop on any host: open, pump until a quit, close. The exit
// status: 0, or 1 (with the host's error on stderr) when it did not open.
int runHost(GameHost& host);
