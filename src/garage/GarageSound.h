#pragma once
// The garage screens' sound effects: played only while sound is on, at the
// given volume and normal pitch.
void playGarageSound(const char* file, float volume);
