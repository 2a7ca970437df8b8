// A small bar graph of recent frame times and the physics accumulator,
// drawn in the bottom-left corner when stats are on.
#include <algorithm>

#include "director/CCDirector.h"
#include "gl/CCDrawingPrimitives.h"
#include "gl/kmGLMatrixStack.h"

namespace cocos2d {

namespace {
constexpr float kBarWidth = 3.0f;
constexpr float kPixelsPerMillisecond = 2.0f;
constexpr float kMargin = 4.0f;
}  // namespace

void CCDirector::drawDebugTimings() {
  if (!m_bDisplayStats || !m_pobOpenGLView) return;

  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPushMatrix();
  kmGLLoadIdentity();

  const float target = static_cast<float>(m_dAnimationInterval * 1000.0) * kPixelsPerMillisecond;
  const float width = 60 * kBarWidth;
  ccDrawSolidRect(CCPoint(kMargin, kMargin), CCPoint(kMargin + width, kMargin + target * 2.0f),
                  ccc4f(0.0f, 0.0f, 0.0f, 0.5f));

  float x = kMargin;
  for (float frameTime : m_frameTimeHistory) {
    const float height = std::min(frameTime * 1000.0f * kPixelsPerMillisecond, target * 2.0f);
    const bool late = frameTime > m_dAnimationInterval * 1.5;
    const ccColor4F colour = late ? ccc4f(0.9f, 0.3f, 0.2f, 1.0f) : ccc4f(0.3f, 0.85f, 0.4f, 1.0f);
    ccDrawSolidRect(CCPoint(x, kMargin), CCPoint(x + kBarWidth - 1.0f, kMargin + height), colour);
    x += kBarWidth;
  }

  // Target frame time line and the physics accumulator beside the graph.
  ccDrawSolidRect(CCPoint(kMargin, kMargin + target), CCPoint(kMargin + width, kMargin + target + 1.0f),
                  ccc4f(1.0f, 1.0f, 1.0f, 0.8f));
  const float accum = std::clamp(m_fPhysicsAccum * 1000.0f * kPixelsPerMillisecond, 0.0f, target * 2.0f);
  ccDrawSolidRect(CCPoint(kMargin + width + 2.0f, kMargin), CCPoint(kMargin + width + 8.0f, kMargin + accum),
                  ccc4f(0.3f, 0.6f, 1.0f, 1.0f));

  kmGLPopMatrix();
}

}  // namespace cocos2d
