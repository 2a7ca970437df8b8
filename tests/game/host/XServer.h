#pragma once
// A virtual X server (Xvfb) for window tests, a program started on it, and
// pictures of its screen. Tests skip when Xvfb is not installed.
#include <sys/types.h>

#include <string>
#include <vector>

#include "engine_testing/ImageCompare.h"

namespace veltrax_test {

// Full path of Xvfb on PATH, empty when there is none.
std::string findXvfb();

class VirtualXServer {
 public:
  // Starts Xvfb with one screen of that size (and the extra arguments, e.g.
  // "-extension", "MIT-SHM" to leave one out); display() is empty on failure.
  VirtualXServer(int width, int height, const std::vector<std::string>& arguments = {});
  ~VirtualXServer();
  VirtualXServer(const VirtualXServer&) = delete;
  VirtualXServer& operator=(const VirtualXServer&) = delete;

  const std::string& display() const { return mDisplay; }
  // The whole screen, rows bottom first; empty when it cannot be read.
  cocos2d::testing_support::RgbaImage capture() const;
  // Gives the keyboard focus to the largest window shown (the program's),
  // or to a small window of the test's own. False when there is none.
  bool focusProgram();
  bool focusElsewhere();
  // Where the program's window (the one focusProgram found) is on the
  // screen, from the top-left corner; false when there is none.
  struct Area {
    int x;
    int y;
    int width;
    int height;
  };
  bool programArea(Area& area);
  // Sizes the program's window as a player dragging its edge would.
  bool resizeProgram(int width, int height) { return resizeWindow(mProgramWindow, width, height); }
  // A press and its release at once, to the focused program window, by
  // X key name ("Down", "Return").
  bool tapKey(const char* keyName);
  // A window of the test's own at the top-left corner, on the visual with
  // that id, shown; 0 when it cannot be made.
  unsigned long openWindow(int width, int height, int visualId);
  bool resizeWindow(unsigned long window, int width, int height);
  // Ends the server now, as when the display goes away under a program.
  // The test's own client is dropped unclosed (closing it would end the
  // process through Xlib's handler for a lost connection).
  void stop();

 private:
  pid_t mPid = -1;
  std::string mDisplay;
  void* mConnection = nullptr;  // the test's own client
  unsigned long mProgramWindow = 0;
  unsigned long mOtherWindow = 0;
  unsigned long mKeyTime = 1000;  // X server milliseconds of the made-up keys
};

// A program started with extra environment (NAME=value entries; an entry
// without '=' removes that name). Stopped with SIGTERM when destroyed.
class ChildProgram {
 public:
  ChildProgram(const std::string& path, const std::vector<std::string>& environment);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool started() const { return mPid > 0; }
  bool running();
  // SIGTERM, then waits; the exit status, or -1 when it did not exit normally.
  int stop();

 private:
  pid_t mPid = -1;
  int mStatus = -1;
};

}  // namespace veltrax_test
