/*
 * Sorts SDL events between three takers in a fixed order: the window's own keys, the ad overlay,
 * then the game through the page and HostInput. The first to take an event keeps it from the
 * others. Presses taken by the window or the overlay are remembered until their release, so a key
 * or tap is not split between two takers. The overlay is measured in display-scaled units, while
 * the game gets positions unscaled. Touch numbers and trigger states also last from one event to
 * the next.
 */
#include "winrt/EventRouting.h"

#include <algorithm>

#include "input/InputEvents.h"
#include "platform/Clock.h"
#include "platform/Overlay.h"
#include "winrt/HostInput.h"
#include "winrt/OpenGLESPage.h"
#include "winrt/OverlayLayout.h"
#include "winrt/WindowsTools.h"

namespace cocos2d {

// Any hook may be left empty; each use tests it first and falls back to a default or does nothing.
EventRouter::EventRouter(OpenGLESPage& page, WindowHooks hooks) : mPage(page), mHooks(std::move(hooks)) {}

void EventRouter::pointer(int type, int id, float x, float y) {
  mPage.postPointer(static_cast<PointerEventType>(type), id, x, y);
}

void EventRouter::key(int virtualKey, bool down) { HostInput::instance().postKey(virtualKey, down); }

// The page's answer in `handled` is not used: route posts the key itself afterwards as well, if it
// has a virtual key.
void EventRouter::back() {
  bool handled = false;
  mPage.onBackRequested(handled);
}

void EventRouter::routeWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // SDL reports this size in window units, which can be smaller than the drawable on a
      // high-density display. The hook overwrites both values with pixels; without it the event's
      // own numbers stand.
      int width = event.data1;
      int height = event.data2;
      if (mHooks.pixelSize) mHooks.pixelSize(width, height);
      mPage.onPanelSizeChanged(width, height);
      // Interaction mode and view state are fixed on the desktop.
      mPage.onWindowSizeChanged(0, mPage.viewState());
      break;
    }
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      mPage.onDpiChanged(mHooks.displayScale ? mHooks.displayScale() : 1.0);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: mPage.onVisibilityChanged(false); break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED: mPage.onVisibilityChanged(true); break;
    // Focus is reported apart from visibility, because a window can lose the focus and still be
    // seen.
    case SDL_WINDOWEVENT_FOCUS_LOST: mPage.onWindowActivated(kDeactivated); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: mPage.onWindowActivated(kActivatedByPointer); break;
    default: break;
  }
}

namespace {

using platform::OverlayContent;

// The item that takes input while it is up: the last full-screen one.
const platform::OverlayItem* capturingItem(const platform::OverlaySnapshot& snapshot) {
  // The loop runs to the end on purpose, so that a later full-screen item replaces an earlier one.
  // The result points into `snapshot`, which the caller must keep alive while using it.
  const platform::OverlayItem* found = nullptr;
  for (const auto& item : snapshot.items)
    if (item.content.kind == OverlayContent::Kind::FullScreen || item.content.kind == OverlayContent::Kind::Promotion)
      found = &item;
  return found;
}

// Null when the item has gone since its id was noted, as can happen between a press and its
// release.
const platform::OverlayItem* itemById(const platform::OverlaySnapshot& snapshot, std::uint64_t id) {
  for (const auto& item : snapshot.items)
    if (item.id == id) return &item;
  return nullptr;
}

}  // namespace

// Returns true when the overlay keeps the event. A full-screen item takes presses anywhere;
// otherwise a press must land on a banner, and the last banner containing the point wins. x and y
// are in overlay units, already divided by the display scale.
bool EventRouter::overlayPointer(int type, double x, double y) {
  const platform::OverlaySnapshot snapshot = platform::overlaySnapshot();
  const std::int64_t now = platform::clock().now();
  const platform::OverlayItem* capturing = capturingItem(snapshot);
  if (type == static_cast<int>(PointerEventType::Pressed)) {
    const platform::OverlayItem* target = capturing;
    if (!target) {
      for (const auto& item : snapshot.items)
        if (item.content.kind == OverlayContent::Kind::Banner && OverlayRect{item.x, item.y, item.width, item.height}.contains(x, y))
          target = &item;
    }
    if (!target) return false;
    // The action is fixed at press time, and tapAction also depends on the clock. A press that had
    // no action then delivers nothing, whatever lies under the release.
    mOverlayPress = OverlayPress{target->id, tapAction(*target, x, y, now)};
    return true;
  }
  // A press that the overlay took keeps moves and its release here even when the pointer leaves
  // the item or the item disappears.
  if (mOverlayPress) {
    if (type == static_cast<int>(PointerEventType::Released)) {
      // A tap is a press and a release on the same part.
      const platform::OverlayItem* item = itemById(snapshot, mOverlayPress->id);
      if (item && mOverlayPress->action && tapAction(*item, x, y, now) == mOverlayPress->action)
        platform::deliverOverlayAction(item->id, *mOverlayPress->action);
      mOverlayPress.reset();
    }
    return true;
  }
  // With no overlay press pending, a banner lets moves and releases through, so a drag begun in
  // the game can pass over it.
  return capturing != nullptr;
}

// Returns true for any key while a full-screen item is up, including keys that do nothing there,
// so the game behind it does not react. Banners never take keys.
bool EventRouter::overlayKey(int virtualKey, bool backSource) {
  const platform::OverlaySnapshot snapshot = platform::overlaySnapshot();
  const platform::OverlayItem* item = capturingItem(snapshot);
  if (!item) return false;
  const bool promotion = item->content.kind == OverlayContent::Kind::Promotion;
  // `backSource` covers back keys and buttons that have no virtual key; callers then pass 0 as the
  // key.
  const bool backKey = backSource || virtualKey == kVirtualKeyEscape || virtualKey == kVirtualKeyBack ||
                       virtualKey == kVirtualKeyGamepadB;
  if (backKey) {
    // Back is sent without asking whether the close button shows, whereas Enter and A below close
    // an ad only once it does. A promotion is a question, so it gets "back" or "yes" instead.
    platform::deliverOverlayAction(item->id, promotion ? "back" : "close");
  } else if (virtualKey == kVirtualKeyEnter || virtualKey == kVirtualKeyGamepadA) {
    if (promotion) platform::deliverOverlayAction(item->id, "yes");
    else if (closeButtonShown(item->content, platform::clock().now())) platform::deliverOverlayAction(item->id, "close");
  }
  return true;
}

bool EventRouter::routeToOverlay(const SDL_Event& event) {
  // The lower bound keeps the divisions below defined for a zero or negative scale. At a scale of
  // 1.5, a mouse at x = 300 is at 200 in overlay units.
  const double scale = mHooks.displayScale ? std::max(0.01, mHooks.displayScale()) : 1.0;
  constexpr int kPressed = static_cast<int>(PointerEventType::Pressed);
  constexpr int kMoved = static_cast<int>(PointerEventType::Moved);
  constexpr int kReleased = static_cast<int>(PointerEventType::Released);
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // SDL also synthesises mouse events from touch. They are declined here and skipped again in
      // route, so a tap counts once, through its finger events.
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      return overlayPointer(event.type == SDL_MOUSEBUTTONDOWN ? kPressed : kReleased, event.button.x / scale,
                            event.button.y / scale);
    case SDL_MOUSEMOTION:
      // A state of 0 means that no button is held; plain hovering is of no interest to overlay or
      // game.
      if (event.motion.which == SDL_TOUCH_MOUSEID || event.motion.state == 0) return false;
      return overlayPointer(kMoved, event.motion.x / scale, event.motion.y / scale);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int width = 0;
      int height = 0;
      if (mHooks.pixelSize) mHooks.pixelSize(width, height);
      const int type = event.type == SDL_FINGERDOWN ? kPressed : event.type == SDL_FINGERUP ? kReleased : kMoved;
      // Finger positions are fractions of the window. On a width of 1920 at scale 1.5, 0.5 becomes
      // 0.5 * 1920 / 1.5 = 640.
      return overlayPointer(type, event.tfinger.x * width / scale, event.tfinger.y * height / scale);
    }
    // A release belongs to whoever took the press, so no key stays held in
    // the game behind an ad and none reaches it from the overlay.
    case SDL_KEYDOWN: {
      // A repeat is kept from the game but not passed to overlayKey, so holding Escape sends one
      // action and not a stream of them.
      if (event.key.repeat) return capturingItem(platform::overlaySnapshot()) != nullptr;
      const auto vk = virtualKeyForSdlKey(event.key.keysym.sym);
      const bool back = isBackKey(event.key.keysym.sym);
      if (!vk && !back) return capturingItem(platform::overlaySnapshot()) != nullptr;
      if (!overlayKey(vk.value_or(0), back)) return false;
      if (vk) mOverlayKeys.insert(*vk);
      return true;
    }
    case SDL_KEYUP: {
      const auto vk = virtualKeyForSdlKey(event.key.keysym.sym);
      // erase gives 1 only for a key whose press the overlay took. A key that went down in the
      // game before the ad appeared gets its release there.
      return vk && mOverlayKeys.erase(*vk) > 0;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
      const auto vk = virtualKeyForPadButton(button);
      if (!overlayKey(vk.value_or(0), isBackButton(button))) return false;
      // A button without a virtual key is taken but not remembered. Its release goes on to route,
      // which posts nothing for it.
      if (vk) mOverlayKeys.insert(*vk);
      return true;
    }
    case SDL_CONTROLLERBUTTONUP: {
      const auto vk = virtualKeyForPadButton(static_cast<SDL_GameControllerButton>(event.cbutton.button));
      return vk && mOverlayKeys.erase(*vk) > 0;
    }
    // No list behind an ad scrolls.
    case SDL_MOUSEWHEEL: return capturingItem(platform::overlaySnapshot()) != nullptr;
    default: return false;
  }
}

bool EventRouter::routeWindowKey(const SDL_Event& event) {
  // Looked up by key alone, without modifiers, and before any action is worked out, since Alt may
  // already be up by now.
  if (event.type == SDL_KEYUP) return mWindowKeys.erase(event.key.keysym.sym) > 0;
  if (event.type != SDL_KEYDOWN) return false;
  const WindowKeyAction action = windowActionForKey(event.key.keysym.sym, event.key.keysym.mod);
  if (action == WindowKeyAction::None) return false;
  // Its release is the window's too, whether Alt is still held or not:
  // a lone release of Return would confirm in the game.
  mWindowKeys.insert(event.key.keysym.sym);
  // Repeats are taken but do not toggle; otherwise holding the keys would flip the window back and
  // forth.
  if (!event.key.repeat && action == WindowKeyAction::ToggleFullScreen) WindowsTools::getInstance()->toggleFullScreen();
  return true;
}

// Returns true only for SDL_QUIT, which tells the caller to leave its loop. False says nothing
// about whether the event was used.
bool EventRouter::route(const SDL_Event& event) {
  constexpr int kPressed = static_cast<int>(PointerEventType::Pressed);
  constexpr int kMoved = static_cast<int>(PointerEventType::Moved);
  constexpr int kReleased = static_cast<int>(PointerEventType::Released);
  // The window's own keys work over ads too.
  if (routeWindowKey(event)) return false;
  if (routeToOverlay(event)) return false;
  switch (event.type) {
    case SDL_QUIT: return true;
    case SDL_WINDOWEVENT: routeWindowEvent(event.window); break;
    // Touch also arrives as synthesised mouse events; those are skipped.
    case SDL_MOUSEBUTTONDOWN:
      // The mouse is always pointer 0, with its position passed on in window units.
      if (event.button.which != SDL_TOUCH_MOUSEID) pointer(kPressed, 0, event.button.x, event.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID) pointer(kReleased, 0, event.button.x, event.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && event.motion.state != 0) {
        pointer(kMoved, 0, event.motion.x, event.motion.y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int width = 0;
      int height = 0;
      if (mHooks.pixelSize) mHooks.pixelSize(width, height);
      auto found = mTouchIds.find(event.tfinger.fingerId);
      // SDL's finger ids are 64-bit, so each touch gets a small number of its own, kept from its
      // first event until the finger lifts. The same finger gets a new number next time.
      if (found == mTouchIds.end()) found = mTouchIds.emplace(event.tfinger.fingerId, mNextTouchId++).first;
      const int type = event.type == SDL_FINGERDOWN ? kPressed : event.type == SDL_FINGERUP ? kReleased : kMoved;
      pointer(type, found->second, event.tfinger.x * width, event.tfinger.y * height);
      // Erased only after the release was posted, because the call above still reads the number
      // through `found`.
      if (event.type == SDL_FINGERUP) mTouchIds.erase(found);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) break;
      const bool down = event.type == SDL_KEYDOWN;
      // The back request goes first, then the key press. A key that is both reaches the game by
      // both ways, but its release is posted only as a key.
      if (down && isBackKey(event.key.keysym.sym)) back();
      if (auto vk = virtualKeyForSdlKey(event.key.keysym.sym)) key(*vk, down);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added pad SDL's `which` is a device index, while for a removed one it is the
      // instance id; the two hooks therefore receive different kinds of number.
      if (mHooks.openPad) mHooks.openPad(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (mHooks.closePad) mHooks.closePad(event.cdevice.which);
      // Drops the state kept under this instance id, so the maps do not grow as pads come and go.
      mLeftTriggers.erase(event.cdevice.which);
      mRightTriggers.erase(event.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      if (down && isBackButton(button)) back();
      if (auto vk = virtualKeyForPadButton(button)) key(*vk, down);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
      const auto vk = virtualKeyForPadAxis(axis);
      if (!vk) break;
      // Each pad has its own state for each trigger, created at its first movement. Sharing one
      // would let two pads release each other's keys.
      TriggerKey& trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? mLeftTriggers[event.caxis.which]
                                                                    : mRightTriggers[event.caxis.which];
      const TriggerKey::Change change = trigger.update(event.caxis.value);
      // An analogue trigger sends many events in one pull; only a change of state becomes a key
      // press or release.
      if (change != TriggerKey::Change::None) key(*vk, change == TriggerKey::Change::Pressed);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Smooth wheels give fractions; a flipped wheel reports the other way.
      float notchesX = event.wheel.preciseX != 0.0f ? event.wheel.preciseX : static_cast<float>(event.wheel.x);
      // A precise value of zero falls back to the whole notches. A small turn with preciseY 0.25
      // and y 0 still counts as 0.25.
      float notchesY = event.wheel.preciseY != 0.0f ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        notchesX = -notchesX;
        notchesY = -notchesY;
      }
      // Sideways movement alone is enough to be posted; an event with neither axis moved is
      // dropped.
      if (notchesX != 0.0f || notchesY != 0.0f)
        mPage.postWheel(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY), notchesX,
                        notchesY);
      break;
    }
    default: break;
  }
  return false;
}

}  // namespace cocos2d
