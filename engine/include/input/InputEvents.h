#pragma once
// Events a host hands to the view from any thread. They wait in one locked
// queue and are dispatched on the game thread in arrival order.
#include <memory>
#include <string>

namespace cocos2d {

// Pointer event kinds.
enum class PointerEventType : int {
  Pressed = 0,
  Moved = 1,
  Released = 2,
};

// Which pointer and where, in window pixels from the top-left corner. The
// mouse is pointer 0, touch fingers count from 1.
struct PointerEventArgs {
  int pointerId = 0;
  float x = 0.0f;
  float y = 0.0f;
};

enum class Cocos2dKeyEvent {
  Back = 1,
  Backspace = 2,
  Return = 3,
};

enum class InputEventKind { Pointer, Keyboard, TextInput, Wheel };

class InputEvent {
 public:
  virtual ~InputEvent() = default;
  virtual InputEventKind kind() const = 0;
};

class PointerEvent : public InputEvent {
 public:
  PointerEvent(PointerEventType type, int pointerId, float x, float y)
      : m_type(type), m_pointerId(pointerId), m_x(x), m_y(y) {}
  InputEventKind kind() const override { return InputEventKind::Pointer; }
  PointerEventType type() const { return m_type; }
  int pointerId() const { return m_pointerId; }
  float x() const { return m_x; }
  float y() const { return m_y; }

 private:
  PointerEventType m_type;
  int m_pointerId;
  float m_x;
  float m_y;
};

// A turn of the mouse wheel over the window: where the pointer is (window
// pixels from the top-left corner) and how far, in notches: y > 0 away from
// the player, x > 0 to the right. Fractions come from smooth wheels.
class WheelEvent : public InputEvent {
 public:
  WheelEvent(float x, float y, float notchesX, float notchesY)
      : m_x(x), m_y(y), m_notchesX(notchesX), m_notchesY(notchesY) {}
  InputEventKind kind() const override { return InputEventKind::Wheel; }
  float x() const { return m_x; }
  float y() const { return m_y; }
  float notchesX() const { return m_notchesX; }
  float notchesY() const { return m_notchesY; }

 private:
  float m_x;
  float m_y;
  float m_notchesX;
  float m_notchesY;
};

class KeyboardEvent : public InputEvent {
 public:
  explicit KeyboardEvent(Cocos2dKeyEvent key) : m_key(key) {}
  InputEventKind kind() const override { return InputEventKind::Keyboard; }
  Cocos2dKeyEvent key() const { return m_key; }

 private:
  Cocos2dKeyEvent m_key;
};

class TextInputEvent : public InputEvent {
 public:
  explicit TextInputEvent(std::string utf8) : m_text(std::move(utf8)) {}
  InputEventKind kind() const override { return InputEventKind::TextInput; }
  const std::string& text() const { return m_text; }

 private:
  std::string m_text;
};

}  // namespace cocos2d
