/*
 * Small aggregates for colours, vertices and texture settings, built from GL scalar types, with
 * inline makers and converters. Colours exist as bytes from 0 to 255 and as floats from 0 to 1.
 * The vertex structs combine the smaller types into interleaved records, so their member order is
 * also their memory layout.
 */
#pragma once
// Colour, blend and texture-parameter value types.
#include <GLES2/gl2.h>

#include "base/CCGeometry.h"

namespace cocos2d {

struct ccColor3B {
  GLubyte r, g, b;
};
inline ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b) { return ccColor3B{r, g, b}; }
inline bool ccc3BEqual(const ccColor3B& a, const ccColor3B& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

struct ccColor4B {
  GLubyte r, g, b, a;
};
inline ccColor4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte a) { return ccColor4B{r, g, b, a}; }

struct ccColor4F {
  GLfloat r, g, b, a;
};
inline ccColor4F ccc4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { return ccColor4F{r, g, b, a}; }
// The source has no alpha, so the result is opaque.
inline ccColor4F ccc4FFromccc3B(ccColor3B c) {
  return ccColor4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}
inline ccColor4F ccc4FFromccc4B(ccColor4B c) {
  return ccColor4F{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
// Truncates instead of rounding: 0.5 becomes 127, from 127.5. Components must lie within 0 to 1,
// since converting a float that does not fit a byte is undefined.
inline ccColor4B ccc4BFromccc4F(ccColor4F c) {
  return ccColor4B{static_cast<GLubyte>(c.r * 255), static_cast<GLubyte>(c.g * 255),
                   static_cast<GLubyte>(c.b * 255), static_cast<GLubyte>(c.a * 255)};
}
// Exact comparison, so a colour that went through bytes and back may differ.
inline bool ccc4FEqual(ccColor4F a, ccColor4F b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

extern const ccColor3B ccWHITE;
extern const ccColor3B ccYELLOW;
extern const ccColor3B ccBLUE;
extern const ccColor3B ccGREEN;
extern const ccColor3B ccRED;
extern const ccColor3B ccMAGENTA;
extern const ccColor3B ccBLACK;
extern const ccColor3B ccORANGE;
extern const ccColor3B ccGRAY;

struct ccVertex2F {
  GLfloat x, y;
};
inline ccVertex2F vertex2(float x, float y) { return ccVertex2F{x, y}; }

struct ccVertex3F {
  GLfloat x, y, z;
};
inline ccVertex3F vertex3(float x, float y, float z) { return ccVertex3F{x, y, z}; }

struct ccTex2F {
  GLfloat u, v;
};
inline ccTex2F tex2(float u, float v) { return ccTex2F{u, v}; }

// One corner of a sprite quad as the renderer stores it.
struct ccV3F_C4B_T2F {
  // Position takes 12 bytes, colour 4 and texture coordinates 8. That puts colour at offset 12 and
  // texture coordinates at 16 in a 24-byte corner, and any attribute offsets must match.
  ccVertex3F vertices;
  ccColor4B colors;
  ccTex2F texCoords;
};

struct ccV3F_C4B_T2F_Quad {
  // Left pair first, then right, each top before bottom; code that indexes the corners as an array
  // depends on this order.
  ccV3F_C4B_T2F tl;
  ccV3F_C4B_T2F bl;
  ccV3F_C4B_T2F tr;
  ccV3F_C4B_T2F br;
};

struct ccV2F_C4B_T2F {
  // The flat variant is 20 bytes per vertex, so it cannot share a stride with the 3D one.
  ccVertex2F vertices;
  ccColor4B colors;
  ccTex2F texCoords;
};

struct ccBlendFunc {
  GLenum src;
  GLenum dst;
};

struct ccTexParams {
  GLuint minFilter;
  GLuint magFilter;
  GLuint wrapS;
  GLuint wrapT;
};

enum CCTextAlignment {
  kCCTextAlignmentLeft,
  kCCTextAlignmentCenter,
  kCCTextAlignmentRight,
};

enum CCVerticalTextAlignment {
  kCCVerticalTextAlignmentTop,
  kCCVerticalTextAlignmentCenter,
  kCCVerticalTextAlignmentBottom,
};

}  // namespace cocos2d
