#pragma once
// Whether the screens accept touches; a run's entry sets it once its
// transition has finished.
extern bool uiTouchEnabled;
