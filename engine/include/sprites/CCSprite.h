#pragma once
// A textured quad node: a whole texture, a rectangle of one, or a sheet
// frame (rotated and trimmed frames included).
//
// On its own a sprite hands its quad to the batching renderer, which merges
// consecutive sprites of one texture, program and blend into one draw call.
// Inside a CCSpriteBatchNode it does not draw itself; the batch node reads
// its quad and, when isDirty(), its nodeToParentTransform().
#include <string>

#include "base/ccTypes.h"
#include "nodes/CCNodeRGBA.h"

namespace cocos2d {

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;

class CCSprite : public CCNodeRGBA {
 public:
  CCSprite();
  ~CCSprite() override;

  static CCSprite* create();
  static CCSprite* create(const char* fileName);
  static CCSprite* create(const char* fileName, const CCRect& rect);
  static CCSprite* createWithTexture(CCTexture2D* texture);
  static CCSprite* createWithTexture(CCTexture2D* texture, const CCRect& rect);
  static CCSprite* createWithSpriteFrame(CCSpriteFrame* frame);
  static CCSprite* createWithSpriteFrameName(const char* frameName);

  bool init() override;
  virtual bool initWithTexture(CCTexture2D* texture);
  virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect);
  virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated);
  virtual bool initWithSpriteFrame(CCSpriteFrame* frame);
  virtual bool initWithSpriteFrameName(const char* frameName);
  virtual bool initWithFile(const char* fileName);
  virtual bool initWithFile(const char* fileName, const CCRect& rect);

  int getNodeType() const override { return kCCNodeTypeSprite; }

  // ---- Texture and rectangle -------------------------------------------
  virtual void setTexture(CCTexture2D* texture);
  virtual CCTexture2D* getTexture() { return m_pobTexture; }
  // A rectangle larger than the texture repeats it under GL_REPEAT.
  virtual void setTextureRect(const CCRect& rect);
  virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
  const CCRect& getTextureRect() const { return m_obRect; }
  bool isTextureRectRotated() const { return m_bRectRotated; }
  // Where the trimmed quad starts inside the untrimmed content rectangle.
  const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }

  virtual void setDisplayFrame(CCSpriteFrame* frame);
  virtual bool isFrameDisplayed(CCSpriteFrame* frame);
  // An autoreleased frame describing what is shown now.
  virtual CCSpriteFrame* displayFrame();

  // The name the sprite was made from (recorded by game code; no effect).
  virtual void setTextureFilename(const std::string& name) { m_strTextureFilename = name; }
  virtual const std::string& getTextureFilename() const { return m_strTextureFilename; }

  // ---- Look -----------------------------------------------------------
  virtual void setFlipX(bool flipX);
  virtual bool isFlipX() const { return m_bFlipX; }
  virtual void setFlipY(bool flipY);
  virtual bool isFlipY() const { return m_bFlipY; }
  virtual void setBlendFunc(const ccBlendFunc& blendFunc) { m_sBlendFunc = blendFunc; }
  virtual ccBlendFunc getBlendFunc() const { return m_sBlendFunc; }

  void setColor(const ccColor3B& color) override;
  void updateDisplayedColor(const ccColor3B& parentColor) override;
  void setOpacity(GLubyte opacity) override;
  void updateDisplayedOpacity(GLubyte parentOpacity) override;
  void setOpacityModifyRGB(bool modify) override;
  bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

  // The quad in node space (untransformed).
  const ccV3F_C4B_T2F_Quad& getQuad() const { return m_sQuad; }

  // ---- Geometry: every change marks a batched sprite dirty ---------------
  using CCNode::setPosition;
  using CCNode::setScale;
  void setPosition(const CCPoint& position) override;
  void setScale(float scale) override;
  void setScale(float scaleX, float scaleY) override;
  void setScaleX(float scaleX) override;
  void setScaleY(float scaleY) override;
  void setRotation(float degrees) override;
  void setRotationX(float degrees) override;
  void setRotationY(float degrees) override;
  void setSkewX(float degrees) override;
  void setSkewY(float degrees) override;
  void setVertexZ(float z) override;
  void setAnchorPoint(const CCPoint& anchor) override;
  void ignoreAnchorPointForPosition(bool ignore) override;
  void setVisible(bool visible) override;

  // ---- Hierarchy ------------------------------------------------------
  using CCNode::addChild;
  using CCNode::removeChild;
  void addChild(CCNode* child, int zOrder, int tag) override;
  void removeChild(CCNode* child, bool cleanup) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void reorderChild(CCNode* child, int zOrder) override;

  // ---- Drawing --------------------------------------------------------
  void draw() override;
  void describeDrawing(CCDrawWalk& walk, const CCAffineTransform& toWorld) override;
  // Whether a batch node must re-read this sprite's transform.
  virtual bool isDirty() { return m_bDirty; }
  virtual void setDirty(bool dirty) { m_bDirty = dirty; }
  virtual void setDirtyRecursively(bool dirty);

  // Null when standalone.
  virtual CCSpriteBatchNode* getBatchNode() { return m_pobBatchNode; }
  // Called by batch nodes (also for the sprite's sprite children).
  virtual void setBatchNode(CCSpriteBatchNode* batchNode);
  // Node space to batch-node space, as of the last batch draw.
  const CCAffineTransform& getTransformToBatch() const { return m_transformToBatch; }
  // Batch node use: re-reads the transform when needed; true when it did.
  bool updateTransformToBatch(const CCAffineTransform& parentToBatch, bool parentChanged);

 protected:
  void updateColor();
  void updateBlendFunc();
  void setTextureCoords(const CCRect& rect);
  void setVertexRect(const CCRect& rect) { m_obRect = rect; }

  // Batch-dirty state, shared with subclasses that mark it themselves.
  CCSpriteBatchNode* m_pobBatchNode = nullptr;  // weak
  bool m_bDirty = false;
  bool m_bRecursiveDirty = false;
  bool m_bHasChildren = false;
  bool m_bShouldBeHidden = false;
  CCAffineTransform m_transformToBatch;

  CCTexture2D* m_pobTexture = nullptr;  // retained
  ccBlendFunc m_sBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
  CCRect m_obRect;
  bool m_bRectRotated = false;
  CCPoint m_obOffsetPosition;
  CCPoint m_obUnflippedOffsetPositionFromCenter;
  ccV3F_C4B_T2F_Quad m_sQuad{};
  bool m_bFlipX = false;
  bool m_bFlipY = false;
  std::string m_strTextureFilename;
};

// The engine sprite's rule for its own setters, for subclasses overriding
// them: a batched sprite not yet marked is marked (with its children).
#define SET_DIRTY_RECURSIVELY()                           \
  do {                                                    \
    if (m_pobBatchNode && !m_bRecursiveDirty) {           \
      m_bRecursiveDirty = true;                           \
      setDirty(true);                                     \
      if (m_bHasChildren) setDirtyRecursively(true);      \
    }                                                     \
  } while (0)

}  // namespace cocos2d
