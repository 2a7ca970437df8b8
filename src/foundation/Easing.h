#pragma once
// Easing curves of moving scenery and menu animations. Curve numbers come
// from the section files, so unknown numbers map to the nearest end of the list.
float applyEasing(int curve, float t);
