#include "foundation/DrawStateWarmUp.h"

#include <array>
#include <cstring>

#include "cocos2d.h"
#include "gl/ccGLStateCache.h"

using namespace cocos2d;

namespace {

// Sizes only tell the rasteriser whether a side is a power of two.
constexpr GLsizei kPowerOfTwoSide = 2;
constexpr GLsizei kOtherSide = 3;
constexpr int kVertexCount = 6;  // two triangles, or a strip of four and more

// Owns one GL texture name for its lifetime. Copying is deleted because two owners would delete
// the same name.
class StandInTexture {
 public:
  StandInTexture(bool powerOfTwoWide, bool powerOfTwoHigh) {
    // Sized for the largest case, 3 by 3 pixels of 4 bytes, which is 36 bytes; the smaller sizes
    // read only the front of it.
    const std::array<unsigned char, 4 * kOtherSide * kOtherSide> clear{};
    glGenTextures(1, &m_name);
    ccGLBindTexture2D(m_name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, powerOfTwoWide ? kPowerOfTwoSide : kOtherSide,
                 powerOfTwoHigh ? kPowerOfTwoSide : kOtherSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  }
  // Goes through the engine's state cache, so that the cache does not go on believing a deleted
  // name is bound.
  ~StandInTexture() { ccGLDeleteTexture(m_name); }
  StandInTexture(const StandInTexture&) = delete;
  StandInTexture& operator=(const StandInTexture&) = delete;
  GLuint name() const { return m_name; }

 private:
  GLuint m_name = 0;
};

// Every vertex at the origin: triangles of zero area, which cover no pixel.
void pointAtOrigin(WarmUpDraw::Vertices vertices) {
  // Both arrays are static because GL keeps only their addresses: glDrawArrays reads them after
  // this function has returned.
  static const std::array<ccV3F_C4B_T2F, kVertexCount> quads{};
  static const std::array<float, 5 * kVertexCount> plain{};
  // With no buffer bound, the attribute pointers below are addresses in client memory; with one
  // bound they would be taken as offsets into it.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (vertices == WarmUpDraw::Vertices::SpriteQuads) {
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    const auto* base = reinterpret_cast<const unsigned char*>(quads.data());
    constexpr GLsizei stride = sizeof(ccV3F_C4B_T2F);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(ccV3F_C4B_T2F, colors));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(ccV3F_C4B_T2F, texCoords));
  } else {
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    constexpr GLsizei stride = 5 * sizeof(float);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, plain.data());
    // Texture coordinates follow the three position floats, so they start at float 3 of each group
    // of five.
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, plain.data() + 3);
  }
}

}  // namespace

bool operator==(const WarmUpDraw& a, const WarmUpDraw& b) {
  // Equal pointers settle the case of two null keys; strcmp runs only when both keys are set.
  const bool sameProgram = a.programKey == b.programKey ||
                           (a.programKey && b.programKey && std::strcmp(a.programKey, b.programKey) == 0);
  return sameProgram && a.vertices == b.vertices && a.mode == b.mode && a.blend == b.blend &&
         a.blendSource == b.blendSource && a.blendDestination == b.blendDestination && a.wrapS == b.wrapS &&
         a.wrapT == b.wrapT && a.filter == b.filter && a.powerOfTwoWide == b.powerOfTwoWide &&
         a.powerOfTwoHigh == b.powerOfTwoHigh;
}

int warmUpDrawStates(const std::vector<WarmUpDraw>& draws) {
  // Whatever waits to be drawn goes first, with the state it was meant for.
  ccGLFlushPendingDraws();
  // Read from GL itself, since the loop switches blending directly with glEnable and glDisable.
  const bool blendWasOn = glIsEnabled(GL_BLEND) == GL_TRUE;
  int drawn = 0;
  {
    // By width's and height's kind: [wide][high].
    const StandInTexture standIns[2][2] = {{StandInTexture(false, false), StandInTexture(false, true)},
                                           {StandInTexture(true, false), StandInTexture(true, true)}};
    for (const WarmUpDraw& draw : draws) {
      // A null key is never looked up; it takes the same way out as a program that is not found,
      // and is not counted.
      CCGLProgram* program = draw.programKey ? CCShaderCache::sharedShaderCache()->programForKey(draw.programKey) : nullptr;
      if (!program || !program->isLinked()) continue;
      // Must come before the uniforms, which GL writes to the program in use.
      program->use();
      program->setUniformsForBuiltins();
      if (draw.blend) {
        glEnable(GL_BLEND);
        ccGLBlendFunc(draw.blendSource, draw.blendDestination);
      } else {
        glDisable(GL_BLEND);
      }
      // The flags serve as indices: wide true and high false picks standIns[1][0], a texture 2
      // wide and 3 high.
      ccGLBindTexture2D(standIns[draw.powerOfTwoWide][draw.powerOfTwoHigh].name());
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, draw.filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, draw.filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, draw.wrapS);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, draw.wrapT);
      pointAtOrigin(draw.vertices);
      glDrawArrays(draw.mode, 0, kVertexCount);
      ++drawn;
    }
  }
  if (blendWasOn) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  return drawn;
}
