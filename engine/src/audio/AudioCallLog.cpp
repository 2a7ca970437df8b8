/*
 * Keeps a list of audio calls for tests to read back. The flag is atomic so that recordCall can
 * leave without the lock while recording is off; the list itself is touched under g_callsLock.
 */
#include "audio/AudioCallLog.h"

#include <atomic>
#include <mutex>

namespace CocosDenshion {

namespace {

std::atomic<bool> g_recording{false};
std::mutex g_callsLock;
std::vector<AudioCall> g_calls;

}  // namespace

bool audio::isRecordingCalls() { return g_recording; }

void audio::recordCall(const AudioCall& call) {
  if (!g_recording) return;
  std::lock_guard<std::mutex> lock(g_callsLock);
  g_calls.push_back(call);
}

void AudioTestSeam::startRecording() {
  // Emptied before the flag goes up, so calls of an earlier recording don't mix in.
  clearRecordedCalls();
  g_recording = true;
}

void AudioTestSeam::stopRecording() { g_recording = false; }

std::vector<AudioCall> AudioTestSeam::recordedCalls() {
  std::lock_guard<std::mutex> lock(g_callsLock);
  return g_calls;
}

void AudioTestSeam::clearRecordedCalls() {
  std::lock_guard<std::mutex> lock(g_callsLock);
  g_calls.clear();
}

}  // namespace CocosDenshion
