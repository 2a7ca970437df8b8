// Drawing a track section: its textures and programs, its GL buffers and
// the draw itself.
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "foundation/StageIds.h"
#include "foundation/VertexBuffer.h"
#include "foundation/WindowArea.h"
#include "world/Stage.h"
#include "world/sections/JsonComponent.h"
#include "world/sections/RepeatingTexture.h"

using namespace cocos2d;

namespace {
constexpr float kBandStep = 8.0f;
// Each record owns kSlots consecutive entries in glBuffers, so the ceiling surface of record 2
// sits at 2 * 3 + 2 = 8. The order must match the three push_back calls in uploadVertexBuffers().
enum BufferSlot { kFill = 0, kGroundSurface = 1, kCeilingSurface = 2, kSlots = 3 };

// Logged once per key: a missing program skips its strips.
CCGLProgram* program(const char* key) {
  CCGLProgram* found = CCShaderCache::sharedShaderCache()->programForKey(key);
  static std::set<std::string> reported;
  if (!found && reported.insert(key).second) CCLog("Shader program \"%s\" is missing: track strips skipped", key);
  return found;
}

// An empty host array gives a null buffer, which still takes its slot so that the index arithmetic
// holds; uploading and drawing skip it. A host that isn't empty must hold at least byteSize()
// bytes, because the upload copies that many from it.
std::unique_ptr<VertexBuffer> makeBuffer(const std::vector<float>& host, int vertexCount) {
  if (host.empty()) return nullptr;
  auto buffer = std::make_unique<VertexBuffer>(static_cast<std::size_t>(vertexCount));
  buffer->addAttribute(kCCVertexAttrib_Position, 3);
  buffer->addAttribute(kCCVertexAttrib_TexCoords, 2);
  buffer->allocate();
  return buffer;
}

void drawStrip(VertexBuffer* buffer) {
  if (!buffer) return;
  buffer->bind();
  glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(buffer->vertexCount()));
  buffer->unbind();
  CC_INCREMENT_GL_DRAWS(1);
}
}  // namespace

// Picks textures, tint and programs for stage index i. Mode 2 reads the stage's block textures,
// other modes its ground textures. The uniform locations are looked up once here so that
// drawFill() needn't search by name for each strip.
void JsonComponent::setUpDrawing(int i) {
  if (mode == 2) {
    fillTexture = loadRepeatingTexture(stage->getBlockGroundTextureAt(i), "Track section");
    tint = stage->getBlockGroundTint(i);
  } else {
    fillTexture = loadRepeatingTexture(stage->getGroundTextureAt(i), "Track section");
    tint = stage->getBlockSurfaceTint(i);
  }
  if (customShading) {
    // Game mode 1 takes the black programs. These get no tint, so the colour slots stay at -1,
    // while the surface program switches to one with u_color, which drawSurfaces() sets to black.
    const bool black = stage->getGameMode() == 1;
    mainProgram = program(black ? "terrain_json_black_shader" : "terrain_json_shader");
    ceilingProgram = program(black ? "terrain_json_top_black_shader" : "terrain_json_top_shader");
    surfaceProgram = program(black ? "ShaderPositionTexture_uColor" : "ShaderPositionTexture");
    colourUniforms = !black;
    if (mainProgram) {
      mainBottomSlot = mainProgram->getUniformLocationForName("u_terrainBottom");
      mainColorSlot = colourUniforms ? mainProgram->getUniformLocationForName("u_color") : -1;
    }
    if (ceilingProgram) {
      ceilingTopSlot = ceilingProgram->getUniformLocationForName("u_terrainBottom");
      ceilingColorSlot = colourUniforms ? ceilingProgram->getUniformLocationForName("u_color") : -1;
    }
  } else {
    mainProgram = program("ShaderPositionTexture");
  }
  setShaderProgram(mainProgram);
  // This name only decides whether there is a surface at all; the texture loaded is chosen below
  // by mode and stage. When it is null or empty nothing is loaded here.
  const char* surface = stage->getSurfaceTexture();
  if (surface && *surface) {
    const char* name = mode == 2                                    ? stage->getBlockSurfaceTextureAt(i)
                       : stage->getStageId() == stage_id::kRagnarok ? stage->getSurfaceTextureVariant(surfaceVariant)
                                                                    : stage->getSurfaceTextureAt(i);
    surfaceTexture = loadRepeatingTexture(name, "Track section");
  }
}

// The bounds check covers the time before the first upload, when glBuffers is still empty: the
// caller gets null and skips the record.
VertexBuffer* JsonComponent::fillBuffer(std::size_t record) const {
  const std::size_t slot = record * kSlots + kFill;
  return slot < glBuffers.size() ? glBuffers[slot].get() : nullptr;
}

void JsonComponent::uploadVertexBuffers() {
  // Made on the first upload; a rebuilt context only needs the data again.
  if (glBuffers.size() != records.size() * kSlots) {
    glBuffers.clear();
    for (const SectionRecord& record : records) {
      glBuffers.push_back(makeBuffer(record.fill, record.vertexCount()));
      glBuffers.push_back(makeBuffer(record.groundSurface, record.vertexCount()));
      glBuffers.push_back(makeBuffer(record.ceilingSurface, record.vertexCount()));
    }
    bufferNames.markCurrent();
  }
  for (std::size_t r = 0; r < records.size(); ++r) {
    const std::vector<float>* hosts[kSlots] = {&records[r].fill, &records[r].groundSurface,
                                               &records[r].ceilingSurface};
    for (int slot = 0; slot < kSlots; ++slot) {
      VertexBuffer* buffer = glBuffers[r * kSlots + static_cast<std::size_t>(slot)].get();
      if (!buffer) continue;
      // The host arrays stay the master copy, so the same pass serves both the first upload and a
      // refill after the context is rebuilt.
      std::memcpy(buffer->data(), hosts[slot]->data(), buffer->byteSize());
      bufferNames.send(buffer);
    }
  }
  bufferNames.markCurrent();
  // The block's pits draw strips of their own.
  if (CCArray* children = getChildren())
    for (unsigned int i = 0; i < children->count(); ++i)
      if (auto* component = dynamic_cast<GameComponent*>(children->objectAtIndex(i))) component->uploadVertexBuffers();
}

// The fill is drawn with blending off and the surfaces over it with blending on, so the order of
// the two calls matters. Objects are built on the first draw that finds them not yet built.
void JsonComponent::draw() {
  ccGLFlushPendingDraws();  // sprites still batched keep the blending they were drawn with
  glDisable(GL_BLEND);
  if (!built) buildObjects();
  drawFill();
  glEnable(GL_BLEND);
  // On the kRainbow stage the blend function already in force is kept for the surfaces.
  if (stage->getStageId() != stage_id::kRainbow) ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawSurfaces();
}

void JsonComponent::drawFill() {
  if (!fillTexture) return;
  float bottom = 0.0f, top = 0.0f;
  if (customShading) {
    float cx = 0, cy = 0, cz = 0;
    // The camera belongs to the section's grandparent. Without one the centre stays at 0 and the
    // band is taken from the window area alone.
    CCNode* content = getParent() ? getParent()->getParent() : nullptr;
    if (content) content->getCamera()->getCenterXYZ(&cx, &cy, &cz);
    const CCRect window = windowArea();
    // Both edges are converted to the section's own coordinates, then rounded away from each
    // other, so the band is never smaller than the window. A window from -13 to 21 gives a band
    // from -16 to 24.
    bottom = std::floor(convertToNodeSpace(CCPoint(0, cy + window.getMinY())).y / kBandStep) * kBandStep;
    top = std::ceil(convertToNodeSpace(CCPoint(0, cy + window.getMaxY())).y / kBandStep) * kBandStep;
  } else if (mainProgram) {
    mainProgram->use();
    mainProgram->setUniformsForBuiltins();
  }
  ccGLBindTexture2D(fillTexture->getName());
  for (std::size_t r = 0; r < records.size(); ++r) {
    VertexBuffer* buffer = fillBuffer(r);
    if (!buffer) continue;
    if (customShading) {
      const bool ceiling = records[r].ceiling;
      // A missing program leaves out only the records that need it: ceilings can still be drawn
      // without the ground program, and the other way round.
      CCGLProgram* used = ceiling ? ceilingProgram : mainProgram;
      if (!used) continue;
      used->use();
      used->setUniformsForBuiltins();
      // Both programs name this uniform u_terrainBottom, but a ceiling strip is given the top edge
      // of the band and a ground strip the bottom edge.
      used->setUniformLocationWith1f(ceiling ? ceilingTopSlot : mainBottomSlot, ceiling ? top : bottom);
      const GLint colour = ceiling ? ceilingColorSlot : mainColorSlot;
      if (colourUniforms && colour >= 0) used->setUniformLocationWith4f(colour, tint.r, tint.g, tint.b, tint.a);
    } else if (!mainProgram) {
      continue;
    }
    drawStrip(buffer);
  }
}

void JsonComponent::drawSurfaces() {
  if (!surfaceTexture) return;
  // Without custom shading the surfaces reuse the plain texture program of the fill, as
  // surfaceProgram is only set in the custom case.
  CCGLProgram* used = customShading ? surfaceProgram : mainProgram;
  if (!used) return;
  used->use();
  used->setUniformsForBuiltins();
  if (customShading && stage->getGameMode() == 1) {
    const GLint colour = used->getUniformLocationForName("u_color");
    if (colour >= 0) used->setUniformLocationWith4f(colour, 0.0f, 0.0f, 0.0f, 1.0f);
  }
  ccGLBindTexture2D(surfaceTexture->getName());
  for (std::size_t r = 0; r < records.size(); ++r) {
    drawStrip(glBuffers[r * kSlots + kGroundSurface].get());
    drawStrip(glBuffers[r * kSlots + kCeilingSurface].get());
  }
}
