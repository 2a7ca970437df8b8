#pragma once
// Immediate-mode shapes in the current model-view space, for debug overlays,
// progress bars and simple fills. Colours are used as given (not
// premultiplied); blending is left as the caller set it.
#include "base/CCGeometry.h"
#include "base/ccTypes.h"

namespace cocos2d {

// Colour of the next outlines, lines and points (opaque white at start).
void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void ccDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
void ccPointSize(GLfloat pointSize);

void ccDrawPoint(const CCPoint& point);
void ccDrawLine(const CCPoint& origin, const CCPoint& destination);
// Outline of the axis-aligned rectangle with corners origin and destination.
void ccDrawRect(CCPoint origin, CCPoint destination);
void ccDrawPoly(const CCPoint* vertices, unsigned int numberOfPoints, bool closePolygon);
// Angle in radians; segments > 0.
void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments,
                  bool drawLineToCenter);

// Filled shapes take their own colour.
void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color);
// Convex polygon, filled as a fan.
void ccDrawSolidPoly(const CCPoint* vertices, unsigned int numberOfPoints, ccColor4F color);
// Filled rectangle textured with whatever texture is bound on unit 0, tinted
// by `color`. uvOrigin is the texture coordinate of the top-left corner and
// uvDestination that of the bottom-right one, so (0,0)-(1,1) shows the
// picture upright; coordinates beyond 1 repeat under GL_REPEAT.
void ccDrawSolidRectWithUVs(CCPoint origin, CCPoint destination, CCPoint uvOrigin,
                            CCPoint uvDestination, ccColor4F color);

}  // namespace cocos2d
