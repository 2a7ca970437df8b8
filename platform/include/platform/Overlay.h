#pragma once
// A small retained tree of controls drawn over the game's page: popups that
// are open or closed, each holding one grid, each grid holding controls. The
// ad library builds it on the UI thread; the game reads one snapshot per
// frame and draws it. Every mutation and the snapshot share one mutex.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"

namespace platform {

enum class OverlayAlignment { BottomCentre, Stretch };
enum class OverlayVisibility { Visible, Collapsed };

// What a control shows; the game chooses the picture.
struct OverlayContent {
  enum class Kind { None, Banner, FullScreen, Promotion };
  Kind kind = Kind::None;
  bool video = false;             // a full-screen video with a countdown
  std::int64_t videoLengthMs = 0;
  std::int64_t startedAtMs = 0;   // platform clock, when it went on screen
  bool canClose = true;           // the close button may show at all
};

class OverlayControl {
 public:
  static std::shared_ptr<OverlayControl> create();

  std::uint64_t id() const { return id_; }
  void setSize(double width, double height);
  void setAlignment(OverlayAlignment alignment);
  void setVisibility(OverlayVisibility visibility);
  void setContent(const OverlayContent& content);
  double width() const;
  double height() const;
  OverlayVisibility visibility() const;
  OverlayContent content() const;

  // Raised on the UI thread with what the viewer did: "click", "close",
  // "back" or a dialog answer.
  Event<std::string>& action() { return action_; }

 private:
  OverlayControl();
  friend struct OverlayAccess;
  std::uint64_t id_;
  double width_ = 0, height_ = 0;
  OverlayAlignment alignment_ = OverlayAlignment::BottomCentre;
  OverlayVisibility visibility_ = OverlayVisibility::Visible;
  OverlayContent content_;
  Event<std::string> action_;
};

class OverlayGrid {
 public:
  static std::shared_ptr<OverlayGrid> create();

  void setSize(double width, double height);
  double width() const;
  double height() const;
  void add(const std::shared_ptr<OverlayControl>& control);
  void remove(const std::shared_ptr<OverlayControl>& control);
  void clear();
  std::size_t childCount() const;
  bool contains(const std::shared_ptr<OverlayControl>& control) const;

 private:
  OverlayGrid() = default;
  friend struct OverlayAccess;
  double width_ = 0, height_ = 0;
  std::vector<std::shared_ptr<OverlayControl>> children_;
};

class OverlayPopup {
 public:
  static std::shared_ptr<OverlayPopup> create();
  ~OverlayPopup();

  void setChild(const std::shared_ptr<OverlayGrid>& grid);
  std::shared_ptr<OverlayGrid> child() const;
  void open();
  void close();
  bool isOpen() const;

 private:
  OverlayPopup() = default;
  friend struct OverlayAccess;
  std::shared_ptr<OverlayGrid> child_;
  bool open_ = false;
};

// One visible control, laid out in DIPs from the window's top-left corner.
struct OverlayItem {
  std::uint64_t id = 0;
  double x = 0, y = 0, width = 0, height = 0;
  OverlayContent content;
};

struct OverlaySnapshot {
  std::vector<OverlayItem> items;  // in drawing order
  // A full-screen ad or a dialog is up: it takes all input.
  bool capturesInput() const;
};

OverlaySnapshot overlaySnapshot();

// From any thread: posts `action` to the control on the UI thread. False
// when no open popup shows a control with that id.
bool deliverOverlayAction(std::uint64_t controlId, const std::string& action);

// Counts mutations, so a reader can tell that nothing changed.
std::uint64_t overlayRevision();

}  // namespace platform
