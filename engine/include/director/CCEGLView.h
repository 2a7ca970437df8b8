#pragma once
// The view: frame (window) size in pixels, design size in points, the
// show-all viewport with black bars, scissor, and the host's frame entry.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "base/CCGeometry.h"
#include "base/CCHandOffQueue.h"

namespace cocos2d {

// Declared with input dispatch.
enum class PointerEventType : int;
struct PointerEventArgs;
class InputEvent;

enum ResolutionPolicy {
  kResolutionExactFit,
  kResolutionNoBorder,
  kResolutionShowAll,
  kResolutionFixedHeight,
  kResolutionFixedWidth,
  kResolutionUnKnown,
};

class CCEGLView {
 public:
  CCEGLView();
  virtual ~CCEGLView();

  // The view the host created most recently (null before that).
  static CCEGLView* sharedOpenGLView();
  // A view with the frame size in pixels.
  static CCEGLView* create(float width, float height);

  void setViewName(const char* name);

  // Sizes the host records (the hosting panel's size and the physical-pixel
  // render size); stored for the host, not used by the view itself.
  void setPanelSize(const CCSize& size) { m_obPanelSize = size; }
  const CCSize& getPanelSize() const { return m_obPanelSize; }
  void setRenderSize(const CCSize& size) { m_obRenderSize = size; }
  const CCSize& getRenderSize() const { return m_obRenderSize; }

  // ---- Sizes ----
  const CCSize& getFrameSize() const { return m_obFrameSize; }
  virtual void setFrameSize(float width, float height);
  // Show-all fixes the height; the width follows the frame's aspect ratio
  // clamped to the design aspect range (re-applied on every frame change).
  virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const CCSize& getDesignResolutionSize() const { return m_obDesignResolutionSize; }
  ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }
  // Width/height range the design size may take; default 4/3 .. 16/9.
  void setDesignAspectRange(float minAspect, float maxAspect);
  float getDesignAspectMin() const { return m_fMinAspect; }
  float getDesignAspectMax() const { return m_fMaxAspect; }
  // The whole frame in design points. With show-all it holds the design
  // area and the bars beside or above and below it (origin below or left
  // of the design origin); with no-border, the part of the design shown.
  CCSize getVisibleSize() const;
  CCPoint getVisibleOrigin() const;
  // Show-all draws into the design area only, and the bars stay black,
  // unless the scene asks for the whole frame: then the bars show what the
  // scene draws beyond the design area. The director sets it every frame.
  void setDrawWholeFrame(bool whole) { m_bDrawWholeFrame = whole; }
  bool drawsWholeFrame() const;
  // Pixels per design point.
  float getScaleX() const { return m_fScaleX; }
  float getScaleY() const { return m_fScaleY; }

  // ---- Viewport and scissor (design points) ----
  // The show-all rectangle in frame pixels (origin bottom-left).
  const CCRect& getViewPortRect() const { return m_obViewPortRect; }
  void setViewPortInPoints(float x, float y, float w, float h);
  void setScissorInPoints(float x, float y, float w, float h);
  bool isScissorEnabled() const;
  // The current scissor box mapped back to design points.
  CCRect getScissorRect() const;
  // Applies the show-all viewport (or the whole frame) to GL.
  void applyViewport() const;
  // Clears the whole frame black (the bars and the scene background).
  void clearFrame() const;

  bool isOpenGLReady() const { return m_obFrameSize.width > 0 && m_obFrameSize.height > 0; }

  // ---- Host entry points ----
  // New window size in pixels: recomputes the design size and viewport and
  // lets the running scene know.
  void UpdateForWindowSizeChange(float width, float height);
  // Stored only: the desktop has no device orientation.
  void UpdateOrientation(int orientation) { m_nOrientation = orientation; }
  int getOrientation() const { return m_nOrientation; }
  // One frame: director frame, then buffer swap (skipped while the
  // director's animation is stopped).
  void Render();

  virtual void swapBuffers();
  // The director ended: tells the host to quit.
  virtual void end();
  void setSwapBuffersHandler(std::function<void()> handler) { m_swapBuffers = std::move(handler); }
  void setEndHandler(std::function<void()> handler) { m_endHandler = std::move(handler); }

  // ---- Input from other threads (implemented with input dispatch) ----
  void QueuePointerEvent(PointerEventType type, const PointerEventArgs& args);
  void QueueEvent(const std::shared_ptr<InputEvent>& event);
  // Game thread: takes every queued event in arrival order. A vector, which
  // costs nothing when empty: a deque allocated its first block each frame.
  std::vector<std::shared_ptr<InputEvent>> takeQueuedEvents();

 protected:
  void updateDesignSize();
  void updateViewport();
  bool framesTheDesignArea() const;

  CCSize m_obFrameSize;
  CCSize m_obPanelSize;
  CCSize m_obRenderSize;
  CCSize m_obDesignResolutionSize;
  CCSize m_obBaseDesignSize;  // as the game asked for it
  ResolutionPolicy m_eResolutionPolicy = kResolutionUnKnown;
  float m_fMinAspect = 4.0f / 3.0f;
  float m_fMaxAspect = 16.0f / 9.0f;
  CCRect m_obViewPortRect;
  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  bool m_bDrawWholeFrame = false;
  int m_nOrientation = 0;
  std::function<void()> m_swapBuffers;
  std::function<void()> m_endHandler;

  CCHandOffQueue<std::shared_ptr<InputEvent>> m_eventQueue;

 private:
  static CCEGLView* s_sharedView;
};

}  // namespace cocos2d
