#pragma once
// Game code includes the audio engine by its bare name.
#include "audio/SimpleAudioEngine.h"
