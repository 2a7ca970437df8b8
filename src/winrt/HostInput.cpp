/*
 * Carries input from the UI thread to the game through a replaceable set of handlers. Each post
 * puts a closure on the game thread's queue, and the closure looks up the sink only when it runs,
 * so a newly set sink also gets the events still waiting.
 */
#include "winrt/HostInput.h"

#include "platform/Dispatcher.h"

HostInput& HostInput::instance() {
  static HostInput input;
  return input;
}

HostInput::HostInput() { setSink({}); }

void HostInput::setSink(HostInputSink sink) {
  std::lock_guard lock(mMutex);
  // Each missing handler is filled in on its own: a sink with only key set still records
  // initialisation and focus changes.
  if (!sink.initialize) sink.initialize = [this] {
    std::lock_guard recordLock(mMutex);
    ++mRecord.initializeCalls;
  };
  if (!sink.key) sink.key = [this](const HostKeyEvent& event) {
    std::lock_guard recordLock(mMutex);
    mRecord.keys.push_back(event);
  };
  if (!sink.releaseAllKeys) sink.releaseAllKeys = [this](bool deactivated) {
    std::lock_guard recordLock(mMutex);
    ++(deactivated ? mRecord.deactivations : mRecord.activations);
  };
  // Without the game nothing waits for a frame.
  if (!sink.frame) sink.frame = [] {};
  mSink = std::move(sink);
}

void HostInput::post(std::function<void(HostInputSink&)> call) {
  // The game's key state belongs to the game thread, so changes wait for
  // the frame boundary instead of racing the frame.
  platform::gameThreadQueue().post([this, call = std::move(call)] {
    HostInputSink sink;
    {
      // Copies the sink so that the handler runs with the lock released: the default handlers lock
      // mMutex themselves, and a std::mutex is not recursive.
      std::lock_guard lock(mMutex);
      sink = mSink;
    }
    call(sink);
  });
}

void HostInput::postInitialize() {
  post([](HostInputSink& sink) { sink.initialize(); });
}

void HostInput::postKey(int virtualKey, bool down) {
  {
    // The table changes at once while the event waits in the queue, so isKeyHeld() can run ahead
    // of the events the game has had.
    std::lock_guard lock(mMutex);
    if (down) {
      mHeld.insert(virtualKey);
    } else {
      mHeld.erase(virtualKey);
    }
  }
  post([event = HostKeyEvent{virtualKey, down}](HostInputSink& sink) { sink.key(event); });
}

void HostInput::postFocusChange(bool deactivated) {
  post([deactivated](HostInputSink& sink) { sink.releaseAllKeys(deactivated); });
}

void HostInput::beginFrame() {
  std::function<void()> frame;
  {
    std::lock_guard lock(mMutex);
    frame = mSink.frame;
  }
  frame();
}

bool HostInput::isKeyHeld(int virtualKey) const {
  std::lock_guard lock(mMutex);
  return mHeld.count(virtualKey) != 0;
}

HostInput::Record HostInput::record() const {
  std::lock_guard lock(mMutex);
  return mRecord;
}

void HostInput::clear() {
  std::lock_guard lock(mMutex);
  mRecord = {};
  mHeld.clear();
}
