/*
 * Maps the game's design coordinates onto window pixels and runs one director frame per Render()
 * call. A new frame size, design size or policy goes through updateDesignSize() and then
 * updateViewport(); the order matters because the viewport rectangle and scales derive from the
 * design size. Viewport, scissor and visible-area calls all convert with those results. Presenting
 * and closing are left to installed handlers.
 */
#include "director/CCEGLView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "base/CCCommon.h"
#include "director/CCDirector.h"
#include "gl/ccGLStateCache.h"

namespace cocos2d {

CCEGLView* CCEGLView::s_sharedView = nullptr;

CCEGLView::CCEGLView() { s_sharedView = this; }

CCEGLView::~CCEGLView() {
  if (s_sharedView == this) s_sharedView = nullptr;
  // May be null. sharedDirector() would instead create a director only to detach from it.
  CCDirector* director = CCDirector::existingDirector();
  if (director && director->getOpenGLView() == this) director->setOpenGLView(nullptr);
}

CCEGLView* CCEGLView::sharedOpenGLView() { return s_sharedView; }

CCEGLView* CCEGLView::create(float width, float height) {
  auto* view = new CCEGLView();
  view->setFrameSize(width, height);
  return view;
}

void CCEGLView::setViewName(const char*) {}

void CCEGLView::setFrameSize(float width, float height) {
  m_obFrameSize = CCSize(width, height);
  if (m_eResolutionPolicy == kResolutionUnKnown) {
    // Until the game fixes a design size, one point is one pixel.
    m_obDesignResolutionSize = m_obFrameSize;
  }
  updateDesignSize();
  updateViewport();
}

void CCEGLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  if (width <= 0 || height <= 0) {
    CCLog("CCEGLView::setDesignResolutionSize: invalid size %gx%g ignored", width, height);
    return;
  }
  // Kept apart from the effective size, which show-all recomputes from this height whenever the
  // window changes.
  m_obBaseDesignSize = CCSize(width, height);
  m_obDesignResolutionSize = m_obBaseDesignSize;
  m_eResolutionPolicy = policy;
  updateDesignSize();
  updateViewport();
}

void CCEGLView::setDesignAspectRange(float minAspect, float maxAspect) {
  if (minAspect <= 0 || maxAspect <= 0) return;
  m_fMinAspect = std::min(minAspect, maxAspect);
  m_fMaxAspect = std::max(minAspect, maxAspect);
}

// Under show-all a 480x320 base in a 1280x720 window becomes about 569x320 if 1.78 lies in the
// aspect range. Outside the range the aspect is clamped and bars remain.
void CCEGLView::updateDesignSize() {
  if (m_eResolutionPolicy == kResolutionUnKnown) {
    m_obDesignResolutionSize = m_obFrameSize;
    return;
  }
  if (m_eResolutionPolicy != kResolutionShowAll || m_obFrameSize.height <= 0) return;
  // Show-all keeps the height and follows the window's shape within range.
  const float aspect = clampf(m_obFrameSize.width / m_obFrameSize.height, m_fMinAspect, m_fMaxAspect);
  const float height = m_obBaseDesignSize.height;
  m_obDesignResolutionSize = CCSize(aspect * height, height);
}

// Fits the design area into the frame and centres it. For a 480x320 design in 1000x600 the axis
// scales are 2.083 and 1.875. Show-all takes the smaller, giving 900x600 at x 50; no-border takes
// the larger, giving 1000x667 at y -33. Other policies stretch each axis by its own scale.
void CCEGLView::updateViewport() {
  const CCSize& frame = m_obFrameSize;
  const CCSize& design = m_obDesignResolutionSize;
  // A scale of 1 avoids dividing by zero here and in the getters that divide by the scales.
  if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0) {
    m_obViewPortRect = CCRect(0, 0, frame.width, frame.height);
    m_fScaleX = m_fScaleY = 1.0f;
    return;
  }
  float scaleX = frame.width / design.width;
  float scaleY = frame.height / design.height;
  switch (m_eResolutionPolicy) {
    case kResolutionShowAll:
      scaleX = scaleY = std::min(scaleX, scaleY);
      break;
    case kResolutionNoBorder:
      scaleX = scaleY = std::max(scaleX, scaleY);
      break;
    default:
      break;
  }
  const float width = design.width * scaleX;
  const float height = design.height * scaleY;
  m_obViewPortRect = CCRect((frame.width - width) / 2.0f, (frame.height - height) / 2.0f, width, height);
  m_fScaleX = scaleX;
  m_fScaleY = scaleY;
}

bool CCEGLView::framesTheDesignArea() const {
  return (m_eResolutionPolicy == kResolutionNoBorder || m_eResolutionPolicy == kResolutionShowAll) && m_fScaleX > 0 &&
         m_fScaleY > 0;
}

CCSize CCEGLView::getVisibleSize() const {
  if (framesTheDesignArea()) return CCSize(m_obFrameSize.width / m_fScaleX, m_obFrameSize.height / m_fScaleY);
  return m_obDesignResolutionSize;
}

CCPoint CCEGLView::getVisibleOrigin() const {
  // The viewport's corner is where the design origin lies in the frame.
  if (framesTheDesignArea())
    return CCPoint(-m_obViewPortRect.origin.x / m_fScaleX, -m_obViewPortRect.origin.y / m_fScaleY);
  return CCPointZero;
}

// The request takes effect only under show-all, the policy that can leave bars to draw into.
bool CCEGLView::drawsWholeFrame() const { return m_bDrawWholeFrame && m_eResolutionPolicy == kResolutionShowAll; }

namespace {
GLint roundToPixel(float value) { return static_cast<GLint>(std::lround(value)); }
}  // namespace

void CCEGLView::setViewPortInPoints(float x, float y, float w, float h) {
  // Batched draws must go out under the viewport they were queued for; the scissor setter flushes
  // for the same reason.
  ccGLFlushPendingDraws();
  glViewport(roundToPixel(x * m_fScaleX + m_obViewPortRect.origin.x),
             roundToPixel(y * m_fScaleY + m_obViewPortRect.origin.y), roundToPixel(w * m_fScaleX),
             roundToPixel(h * m_fScaleY));
}

void CCEGLView::setScissorInPoints(float x, float y, float w, float h) {
  ccGLFlushPendingDraws();
  glScissor(roundToPixel(x * m_fScaleX + m_obViewPortRect.origin.x),
            roundToPixel(y * m_fScaleY + m_obViewPortRect.origin.y), roundToPixel(w * m_fScaleX),
            roundToPixel(h * m_fScaleY));
}

bool CCEGLView::isScissorEnabled() const { return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE; }

// Reverses the conversion of setScissorInPoints(); since that rounds to pixels, the values may
// differ slightly from those passed in.
CCRect CCEGLView::getScissorRect() const {
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  return CCRect((box[0] - m_obViewPortRect.origin.x) / m_fScaleX, (box[1] - m_obViewPortRect.origin.y) / m_fScaleY,
                box[2] / m_fScaleX, box[3] / m_fScaleY);
}

void CCEGLView::applyViewport() const {
  if (drawsWholeFrame()) {
    glViewport(0, 0, roundToPixel(m_obFrameSize.width), roundToPixel(m_obFrameSize.height));
    return;
  }
  glViewport(roundToPixel(m_obViewPortRect.origin.x), roundToPixel(m_obViewPortRect.origin.y),
             roundToPixel(m_obViewPortRect.size.width), roundToPixel(m_obViewPortRect.size.height));
}

// glClear obeys the scissor box but not the viewport, so with a box set only the box is cleared.
// The viewport is left on the whole frame for the caller to replace.
void CCEGLView::clearFrame() const {
  glViewport(0, 0, roundToPixel(m_obFrameSize.width), roundToPixel(m_obFrameSize.height));
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // Colour only: nothing tests or writes depth, and clearing depth alone in
  // a packed depth-stencil buffer cost the software rasteriser more than a
  // third of a drawn frame.
  glClear(GL_COLOR_BUFFER_BIT);
}

void CCEGLView::UpdateForWindowSizeChange(float width, float height) {
  if (width <= 0 || height <= 0) return;  // minimised
  // Repeated reports of the same size do not reach the scene.
  if (width == m_obFrameSize.width && height == m_obFrameSize.height) return;
  m_obFrameSize = CCSize(width, height);
  updateDesignSize();
  updateViewport();
  CCDirector* director = CCDirector::sharedDirector();
  // The sizes above are updated even for a view the director does not use, but only its own view
  // notifies the scene.
  if (director->getOpenGLView() == this) director->onWindowResized();
}

void CCEGLView::Render() {
  CCDirector* director = CCDirector::sharedDirector();
  // runFrame() raises the count only when it goes through all its steps, so a stopped or ended
  // director leaves it unchanged.
  const unsigned int framesBefore = director->getTotalFrames();
  director->mainLoop();
  // A stopped director draws nothing: keep showing the last picture.
  if (director->getTotalFrames() != framesBefore) swapBuffers();
}

void CCEGLView::swapBuffers() {
  if (m_swapBuffers) m_swapBuffers();
}

void CCEGLView::end() {
  if (m_endHandler) m_endHandler();
}

}  // namespace cocos2d
