#pragma once
// Tells the engine's damage drawing what the world's own GL drawers draw
// (the ground and the sky), so a still run, a paused one, is not drawn
// again every frame. Called once at launch.
void describeWorldDrawing();
