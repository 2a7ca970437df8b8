#pragma once
// The engine speed of the two-wheel-driven small vehicles: while driven it
// follows the rear wheel's spin (a fifth of it, over the idle) at 6 per
// second; let go, it settles back to the idle at 3 per second.
float followEngineRpm(float rpm, bool driven, float rearWheelSpin, float idle, float dt);
