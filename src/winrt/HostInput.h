#pragma once
// Keys, pad buttons and focus changes on their way to the game. They arrive
// on the UI thread and are handed to the game thread (between frames), where
// the game's key handling runs. The held-key table answers the key-state
// query from what the host has seen.
#include <functional>
#include <mutex>
#include <set>
#include <vector>

struct HostKeyEvent {
  int virtualKey = 0;
  bool down = false;
  friend bool operator==(const HostKeyEvent&, const HostKeyEvent&) = default;
};

// What the game's key handling provides; every call runs on the game thread.
// Until it is wired in, the host records what it would have been told.
struct HostInputSink {
  std::function<void()> initialize;
  std::function<void(const HostKeyEvent&)> key;
  // deactivated: clear pedals and pending navigation keys only; otherwise
  // clear them and mark again the navigation keys still held.
  std::function<void(bool deactivated)> releaseAllKeys;
  // Once per frame, before the frame runs: the game takes its key events.
  std::function<void()> frame;
};

class HostInput {
 public:
  static HostInput& instance();

  void setSink(HostInputSink sink);

  // UI thread.
  void postInitialize();
  void postKey(int virtualKey, bool down);
  void postFocusChange(bool deactivated);

  // Game thread, once per frame before the frame runs.
  void beginFrame();

  // Any thread: the keyboard is present on the desktop; the held table.
  bool keyboardPresent() const { return true; }
  bool isKeyHeld(int virtualKey) const;

  // Tests: what reached the default sink.
  struct Record {
    std::vector<HostKeyEvent> keys;
    int initializeCalls = 0;
    int deactivations = 0;
    int activations = 0;
  };
  Record record() const;
  void clear();

 private:
  HostInput();
  void post(std::function<void(HostInputSink&)> call);

  mutable std::mutex mMutex;
  HostInputSink mSink;
  std::set<int> mHeld;
  Record mRecord;
};
