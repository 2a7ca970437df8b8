#pragma once
// A node's look-at camera. It only changes how the node draws: the view
// matrix is applied after the node's own transform, around its anchor point;
// coordinate conversions ignore it. With the 2D orthographic projection a
// camera whose eye sits straight above its centre is a pure translation.
#include "base/CCObject.h"

namespace cocos2d {

class CCCamera : public CCObject {
 public:
  CCCamera();
  ~CCCamera() override = default;

  void init();
  // Eye (0, 0, getZEye()), centre (0, 0, 0), up (0, 1, 0).
  void restore();
  // Multiplies the current model-view matrix by the look-at matrix.
  void locate();

  void setEyeXYZ(float x, float y, float z);
  void setCenterXYZ(float x, float y, float z);
  void setUpXYZ(float x, float y, float z);
  void getEyeXYZ(float* x, float* y, float* z) const;
  void getCenterXYZ(float* x, float* y, float* z) const;
  void getUpXYZ(float* x, float* y, float* z) const;

  // True once moved away from the default pose.
  bool isDirty() const { return m_bDirty; }
  void setDirty(bool dirty) { m_bDirty = dirty; }

  static float getZEye();

  // The 4x4 column-major look-at matrix (for tests and custom drawing).
  void lookAtMatrix(float out[16]) const;

 private:
  float m_fEyeX, m_fEyeY, m_fEyeZ;
  float m_fCenterX, m_fCenterY, m_fCenterZ;
  float m_fUpX, m_fUpY, m_fUpZ;
  bool m_bDirty;
};

}  // namespace cocos2d
