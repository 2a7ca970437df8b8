#pragma once
// The engine demo: a generated sprite sheet drawn through a batch node, a
// tiled background, flipped, rotated and trimmed frames, primitives and a
// picture painted into a render texture, all animated per frame. A Back
// button and the back key return to the title.
#include <vector>

#include "nodes/CCScene.h"

namespace cocos2d {
class CCMenu;
class CCParticleSystemQuad;
class CCRenderTexture;
class CCSprite;
class CCSpriteBatchNode;
class CCTexture2D;
}  // namespace cocos2d

namespace veltrax_demo {

class ShapesNode;
class OutlineNode;

class DemoScene : public cocos2d::CCScene {
 public:
  static DemoScene* create();
  ~DemoScene() override;

  bool init() override;
  void preFrameUpdate(double dt) override;
  void onScreenResize(const cocos2d::CCSize& winSize) override;

  unsigned int spriteCount() const { return static_cast<unsigned int>(m_orbiters.size()); }

 private:
  struct Orbiter {
    cocos2d::CCSprite* sprite;  // owned by the batch node
    float radius;
    float angle;
    float speed;
    float spin;
  };

  bool buildBackground(cocos2d::CCTexture2D* tile);
  void buildGalaxy(cocos2d::CCTexture2D* sheet);
  void buildArrows();
  void buildPicture();
  void buildCorners();
  void buildExhaust();
  void buildBackControls();
  void layout();

  double m_time = 0.0;
  cocos2d::CCSprite* m_background = nullptr;
  cocos2d::CCNode* m_galaxy = nullptr;
  cocos2d::CCSpriteBatchNode* m_batch = nullptr;
  std::vector<Orbiter> m_orbiters;
  std::vector<cocos2d::CCSprite*> m_arrows;
  cocos2d::CCRenderTexture* m_pictureTarget = nullptr;  // retained
  cocos2d::CCSprite* m_picture = nullptr;
  OutlineNode* m_pictureFrame = nullptr;
  cocos2d::CCSprite* m_ring = nullptr;
  OutlineNode* m_ringBox = nullptr;
  ShapesNode* m_shapes = nullptr;
  cocos2d::CCParticleSystemQuad* m_exhaust = nullptr;  // owned by the galaxy node
  cocos2d::CCMenu* m_backMenu = nullptr;
};

}  // namespace veltrax_demo
