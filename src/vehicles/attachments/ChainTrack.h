#pragma once
// The endless band of a tracked vehicle: every frame a closed band of fixed
// thickness is built around the centres of the wheels it runs over, with
// corners rounded in three steps, and drawn as one textured strip. The
// vehicle scrolls the texture as its wheels turn and feeds the mud it
// churns up. The band is built in the reference node's own coordinates, so
// the track is drawn by a node that shares that node's transform.
//
// Double-buffered: each update fills the buffer that is not drawn, so a
// frame always draws the geometry of the update before.
#include <array>
#include <memory>
#include <vector>

#include "cocos2d.h"
#include "vehicles/attachments/AttachmentGL.h"

class PhysicsSprite;
class Stage;
class VertexBuffer;

class ChainTrack : public cocos2d::CCNode {
 public:
  static constexpr int kVerticesPerWheel = 10;
  static constexpr float kMudCap = 0.5f;
  // Texture repeats once per this many units along the band.
  static constexpr float kRepeatLength = 20.0f;

  // links: the wheel sprites in order around the loop (copied; the sprites
  // must outlive the track or be taken off it by removing the track).
  static ChainTrack* create(Stage* stage, cocos2d::CCNode* referenceNode, PhysicsSprite* const* links,
                            int linkCount);
  ~ChainTrack() override;

  void draw() override;
  void preFrameUpdate(double dt) override;
  void onScreenResize(const cocos2d::CCSize& winSize) override;
  // Builds the next frame's band into the buffer not being drawn; resetFlags
  // rewrites that buffer's inner/outer side flags first.
  virtual void updateGeometry(bool resetFlags);
  virtual void buildBuffers();

  VertexBuffer* drawnBuffer() const { return buffers[static_cast<std::size_t>(currentBuffer)].get(); }
  VertexBuffer* filledBuffer() const { return buffers[static_cast<std::size_t>((currentBuffer + 1) % 2)].get(); }
  float mudParam() const;

  std::array<std::unique_ptr<VertexBuffer>, 2> buffers;
  int currentBuffer = 0;
  cocos2d::CCTexture2D* texture = nullptr;
  cocos2d::CCGLProgram* program = nullptr;
  int paramsLocation = -1;
  float mudTravel = 0.0f;
  cocos2d::CCNode* referenceNode = nullptr;
  int linkCount = 0;
  std::vector<PhysicsSprite*> links;
  int vertexCount = 0;
  float textureScroll = 0.0f;
  float thickness = 10.2f;
  float innerOffset = 10.26f;
  Stage* stage = nullptr;

 private:
  ChainTrack(Stage* stage, int linkCount);
  void writeSideFlags(VertexBuffer& buffer);
  void lookUpProgram();

  attachments::ContextWatch context_;
};
