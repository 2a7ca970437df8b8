#pragma once
// The recorded audio calls of one kind, in the order they were made.
#include <vector>

#include "audio/AudioTestSeam.h"

namespace vehicle_test {

inline std::vector<CocosDenshion::AudioCall> callsOf(CocosDenshion::AudioCallKind kind) {
  std::vector<CocosDenshion::AudioCall> found;
  for (const CocosDenshion::AudioCall& call : CocosDenshion::AudioTestSeam::recordedCalls())
    if (call.kind == kind) found.push_back(call);
  return found;
}

}  // namespace vehicle_test
