#pragma once
// The drawing states a run meets in its first frame and the menus do not:
// the sky's layers, every ground's and surface's program, and sprites whose
// pictures repeat (the hills) or are drawn unblended. Drawn once while the
// loading screen waits, their code is made before the first run.
#include <vector>

#include "foundation/DrawStateWarmUp.h"

std::vector<WarmUpDraw> runDrawingWarmUps();

// Draws them (see warmUpDrawStates) and lets the code generator's pages go.
void warmUpRunDrawing();
