#pragma once
// The invisible areas a block section places by name: "TrapSensor",
// "CameraControlSensor", "JumpDistanceSensor", "FlameTrap" and
// "NitroControlSensor". Called at every run set-up; a name that already has
// a creator keeps it (tests put their own first).
void registerSensorCreators();
