#pragma once
// The two pushes a vehicle may get when a run starts. Neither moves a body
// that is not dynamic.
#include <box2d/box2d.h>

// The impulse (5, 15) 10 m above the chassis origin: a quick lift and a spin.
void applyStartImpulse(b2Body* chassis);
// The force (1500, 1500) at the centre of mass, for the next physics step.
void applyStartForce(b2Body* chassis);
