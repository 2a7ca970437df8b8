#include "world/RunDrawingWarmUp.h"

#include <algorithm>

#include "gl/CCShaderCache.h"
#include "gl/ccDriverCodePages.h"
#include "world/terrain/Terrain.h"
#include "world/terrain/TerrainMath.h"

namespace {

constexpr const char* kSkyProgram = "sky_gradient";  // Sky::create's
constexpr int kGameModes = 2;

void addOnce(std::vector<WarmUpDraw>& draws, const WarmUpDraw& draw) {
  if (std::find(draws.begin(), draws.end(), draw) == draws.end()) draws.push_back(draw);
}

WarmUpDraw strip(const char* program, bool blend, GLenum source, GLint wrapT) {
  WarmUpDraw draw;
  draw.programKey = program;
  draw.vertices = WarmUpDraw::Vertices::PositionAndTexture;
  draw.mode = GL_TRIANGLE_STRIP;
  draw.blend = blend;
  draw.blendSource = source;
  draw.wrapS = GL_REPEAT;
  draw.wrapT = wrapT;
  return draw;
}

}  // namespace

std::vector<WarmUpDraw> runDrawingWarmUps() {
  std::vector<WarmUpDraw> draws;
  // The sky: its first layer opaque, later ones premultiplied over it, or
  // every layer with straight alpha.
  addOnce(draws, strip(kSkyProgram, false, GL_ONE, GL_REPEAT));
  addOnce(draws, strip(kSkyProgram, true, GL_ONE, GL_REPEAT));
  addOnce(draws, strip(kSkyProgram, true, GL_SRC_ALPHA, GL_REPEAT));
  // Grounds unblended, surfaces premultiplied. (One stage draws its ground
  // with straight alpha; its first run makes that code itself.)
  for (const float side : {Terrain::kGroundSide, Terrain::kCeilingSide}) {
    for (const bool electric : {false, true}) {
      for (const bool night : {false, true}) {
        for (int mode = 0; mode < kGameModes; ++mode) {
          const TerrainPrograms programs = chooseTerrainPrograms(side, electric, night, mode);
          addOnce(draws, strip(programs.ground, false, GL_ONE, GL_REPEAT));
          addOnce(draws, strip(programs.surface, true, GL_ONE, GL_CLAMP_TO_EDGE));
        }
      }
    }
  }
  // Sprites: pictures with sides of either kind, and repeating across (the
  // hills) or both ways, drawn blended and, where wholly opaque, unblended.
  struct SpritePicture {
    GLint wrapS;
    GLint wrapT;
    bool powerOfTwoWide;
    bool powerOfTwoHigh;
  };
  for (const SpritePicture picture : {SpritePicture{GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, false, false},
                                      SpritePicture{GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, true, false},
                                      SpritePicture{GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, false, true},
                                      SpritePicture{GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, true, true},
                                      SpritePicture{GL_REPEAT, GL_CLAMP_TO_EDGE, true, true},
                                      SpritePicture{GL_REPEAT, GL_REPEAT, true, true}}) {
    for (const bool blend : {false, true}) {
      WarmUpDraw draw;
      draw.programKey = kCCShader_PositionTextureColor;
      draw.blend = blend;
      draw.wrapS = picture.wrapS;
      draw.wrapT = picture.wrapT;
      draw.powerOfTwoWide = picture.powerOfTwoWide;
      draw.powerOfTwoHigh = picture.powerOfTwoHigh;
      addOnce(draws, draw);
    }
  }
  return draws;
}

void warmUpRunDrawing() {
  warmUpDrawStates(runDrawingWarmUps());
  cocos2d::ccReleaseDriverCodePages();
}
