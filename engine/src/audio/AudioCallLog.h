#pragma once
// The record of calls the test seam hands out.
#include "audio/AudioTestSeam.h"

namespace CocosDenshion::audio {

bool isRecordingCalls();
void recordCall(const AudioCall& call);

}  // namespace CocosDenshion::audio
