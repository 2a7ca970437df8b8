#pragma once
// The backmost layer of a run: a stack of full-screen quads (stretched
// gradients or repeating tiles) that follow the camera, and the parent of
// the scenery nodes that move with it (sun, clouds, planets, parallax).
#include <vector>

#include "cocos2d.h"
#include "foundation/TexturesShown.h"
#include "gl/CCQuadRegions.h"
#include "world/backdrops/SkyGeometry.h"

class VertexBuffer;

struct SkyLayer {
  SkyLayerParams params;
  float depth = 1.0f;
  cocos2d::CCTexture2D* texture = nullptr;  // retained
  VertexBuffer* vertexBuffer = nullptr;      // owned
  cocos2d::ccColor4F color{1.0f, 1.0f, 1.0f, 1.0f};
};

class Sky : public cocos2d::CCNode, public ShowsTextures {
 public:
  // Already a child of parent at z; the quads are centred on the node.
  static Sky* create(cocos2d::CCNode* parent, int z, float width, float height, float scrollDivisorX,
                     float scrollDivisorY);
  ~Sky() override;

  void addTexturedLayer(const char* textureName, float texelScale, float scrollFactor, bool gradient,
                        const cocos2d::CCSize& tileSize, const cocos2d::CCPoint& offset,
                        const cocos2d::ccColor4F& color);
  void setLayerTexture(std::size_t index, const char* textureName);
  // Texture coordinates from focus, sizes and layer parameters; every layer
  // goes to GL at the next draw (the run moves its sky every step, also in
  // frames that are not drawn).
  void updateGeometry();
  void draw() override;
  void forEachTextureShown(const std::function<void(cocos2d::CCTexture2D*)>& visit) const override;
  // A sky made with the window size follows the window; a section sky keeps its own size.
  void onScreenResize(const cocos2d::CCSize& size) override;
  // Whether resizes reach this sky (the run's sky; section skies do not).
  void setFollowsWindow(bool follows) { followsWindow = follows; }

  float getWidth() const { return width; }
  float getHeight() const { return height; }
  std::vector<SkyLayer>& getLayers() { return layers; }

  cocos2d::CCPoint focus;
  int blendAll = 0;

 private:
  Sky() = default;
  void writePositions(SkyLayer& layer);
  // Every layer in each of `boxes` (scissor boxes, none overlapping).
  void drawLayers(const cocos2d::kmMat4& modelView, const cocos2d::kmMat4& projection,
                  const std::vector<cocos2d::CCScissorBox>& boxes);
  void leaveStateAsDrawn();
  void sendGeometry();

  float width = 0.0f, height = 0.0f;
  float scrollDivisorX = 1.0f, scrollDivisorY = 1.0f;
  cocos2d::CCGLProgram* program = nullptr;
  int colorLocation = -1;
  std::vector<SkyLayer> layers;
  bool followsWindow = false;
  bool geometrySent = true;  // the layers' buffers hold what updateGeometry wrote
};
