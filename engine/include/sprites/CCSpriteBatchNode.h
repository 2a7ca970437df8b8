#pragma once
// Draws all its sprite children (and their sprite children) in one draw
// call. Every sprite must use the batch node's texture. A child's quad is
// re-placed when the child reports isDirty() (or its parent moved), through
// the child's own nodeToParentTransform().
#include <vector>
#include "nodes/CCDrawDamage.h"

#include "base/ccTypes.h"
#include "nodes/CCNode.h"

namespace cocos2d {

class CCSprite;
class CCTexture2D;

constexpr unsigned int kDefaultSpriteBatchCapacity = 29;

class CCSpriteBatchNode : public CCNode {
 public:
  CCSpriteBatchNode() = default;
  ~CCSpriteBatchNode() override;

  static CCSpriteBatchNode* create(const char* fileImage, unsigned int capacity = kDefaultSpriteBatchCapacity);
  static CCSpriteBatchNode* createWithTexture(CCTexture2D* texture,
                                              unsigned int capacity = kDefaultSpriteBatchCapacity);
  bool init() override;
  bool initWithTexture(CCTexture2D* texture, unsigned int capacity);
  bool initWithFile(const char* fileImage, unsigned int capacity);

  int getNodeType() const override { return kCCNodeTypeSpriteBatchNode; }

  CCTexture2D* getTexture() { return m_pobTexture; }
  void setTexture(CCTexture2D* texture);
  void setBlendFunc(const ccBlendFunc& blendFunc) { m_blendFunc = blendFunc; }
  ccBlendFunc getBlendFunc() const { return m_blendFunc; }

  // Only sprites of this batch node's texture are accepted, and only with
  // sprites alone below them (a batched sprite's addChild keeps it so).
  using CCNode::addChild;
  using CCNode::removeChild;
  void addChild(CCNode* child, int zOrder, int tag) override;
  void removeChild(CCNode* child, bool cleanup) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  void visit() override;
  void visitWithoutDrawing() override;
  void draw() override;
  void describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) override;

  // Whether everything below the sprite, at any depth, is a sprite: what a
  // batch can hold. The batch's walks rely on it and cast without checking.
  static bool onlySpritesBelow(CCSprite* sprite);

  // Quads drawn by the last draw (visible sprites).
  size_t drawnQuadCount() const { return m_quads.size(); }

 private:
  void appendSprite(CCSprite* sprite, const CCAffineTransform& parentToBatch, bool parentChanged);
  // The transform half of appendSprite, for frames that are not drawn.
  static void settleSprite(CCSprite* sprite, const CCAffineTransform& parentToBatch, bool parentChanged);
  // Adds a settled sprite and its subtree, in drawing order, to a batch's hash and box.
  static void describeSprite(CCDrawWalk& walk, CCSprite* sprite, const CCAffineTransform& batchToWorld,
                             CCDrawHash& hash, CCDamageBox& box);
  // The window pixels the gathered quads can touch; false when unknown.
  bool windowBounds(long long& x0, long long& y0, long long& x1, long long& y1) const;

  CCTexture2D* m_pobTexture = nullptr;  // retained
  ccBlendFunc m_blendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
  std::vector<ccV3F_C4B_T2F_Quad> m_quads;
};

}  // namespace cocos2d
