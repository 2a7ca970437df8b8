/*
 * Keeps a tree of popups, grids and controls and flattens it into a list of positioned items.
 * Setters change the tree, overlaySnapshot lays out the open popups, and deliverOverlayAction
 * carries an action back to a control by the id in its item. One mutex guards the tree, so a
 * snapshot does not see a setter's change half made. Changes raise a revision number, which a
 * caller can compare to learn whether a new snapshot is worth taking.
 */
#include "platform/Overlay.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/Dispatcher.h"

namespace platform {

// The open list, forget, layout and collect expect the caller to hold mutex(), which is not
// recursive. That is why layout reads fields such as width_ directly: the getter would lock again
// and deadlock.
struct OverlayAccess {
  static std::mutex& mutex() {
    // Allocated and never freed, so popups destroyed during process exit still find it.
    static auto* m = new std::mutex;
    return *m;
  }
  // The open popups in opening order; a popup leaves it when closed or destroyed.
  static std::vector<const OverlayPopup*>& open() {
    static auto* list = new std::vector<const OverlayPopup*>;
    return *list;
  }
  static void forget(const OverlayPopup* popup) {
    auto& list = open();
    list.erase(std::remove(list.begin(), list.end(), popup), list.end());
  }
  static void layout(const OverlayGrid& grid, std::vector<OverlayItem>& out,
                     std::vector<std::shared_ptr<OverlayControl>>* controls);
  static std::vector<OverlayItem> collect(std::vector<std::shared_ptr<OverlayControl>>* controls);
  static std::atomic<std::uint64_t>& revision() {
    // Atomic, so overlayRevision can read it without the mutex.
    static std::atomic<std::uint64_t> value{0};
    return value;
  }
  static void touched() { ++revision(); }
};

namespace {

using Lock = std::lock_guard<std::mutex>;

// Atomic because controls are constructed without the mutex; the first one gets id 1.
std::atomic<std::uint64_t> g_nextId{1};

}  // namespace

// --- controls ---------------------------------------------------------------

OverlayControl::OverlayControl() : id_(g_nextId++) {}

std::shared_ptr<OverlayControl> OverlayControl::create() { return std::shared_ptr<OverlayControl>(new OverlayControl()); }

void OverlayControl::setSize(double width, double height) {
  Lock lock(OverlayAccess::mutex());
  // Negative sizes become 0, and so does NaN, because std::max returns its first argument when the
  // comparison is false.
  width_ = std::max(0.0, width);
  height_ = std::max(0.0, height);
  // Raised while the mutex is still held, so a snapshot taken after seeing the new revision
  // includes the change.
  OverlayAccess::touched();
}

void OverlayControl::setAlignment(OverlayAlignment alignment) {
  Lock lock(OverlayAccess::mutex());
  alignment_ = alignment;
  OverlayAccess::touched();
}

void OverlayControl::setVisibility(OverlayVisibility visibility) {
  Lock lock(OverlayAccess::mutex());
  visibility_ = visibility;
  OverlayAccess::touched();
}

void OverlayControl::setContent(const OverlayContent& content) {
  Lock lock(OverlayAccess::mutex());
  content_ = content;
  OverlayAccess::touched();
}

double OverlayControl::width() const {
  Lock lock(OverlayAccess::mutex());
  return width_;
}

double OverlayControl::height() const {
  Lock lock(OverlayAccess::mutex());
  return height_;
}

OverlayVisibility OverlayControl::visibility() const {
  Lock lock(OverlayAccess::mutex());
  return visibility_;
}

OverlayContent OverlayControl::content() const {
  Lock lock(OverlayAccess::mutex());
  return content_;
}

// --- grids ------------------------------------------------------------------

std::shared_ptr<OverlayGrid> OverlayGrid::create() { return std::shared_ptr<OverlayGrid>(new OverlayGrid()); }

void OverlayGrid::setSize(double width, double height) {
  Lock lock(OverlayAccess::mutex());
  width_ = std::max(0.0, width);
  height_ = std::max(0.0, height);
  OverlayAccess::touched();
}

double OverlayGrid::width() const {
  Lock lock(OverlayAccess::mutex());
  return width_;
}

double OverlayGrid::height() const {
  Lock lock(OverlayAccess::mutex());
  return height_;
}

void OverlayGrid::add(const std::shared_ptr<OverlayControl>& control) {
  if (!control) return;
  Lock lock(OverlayAccess::mutex());
  // A control is held at most once per grid, so it is laid out once; adding it again keeps its
  // place.
  if (std::find(children_.begin(), children_.end(), control) == children_.end()) children_.push_back(control);
  OverlayAccess::touched();
}

void OverlayGrid::remove(const std::shared_ptr<OverlayControl>& control) {
  Lock lock(OverlayAccess::mutex());
  children_.erase(std::remove(children_.begin(), children_.end(), control), children_.end());
  OverlayAccess::touched();
}

void OverlayGrid::clear() {
  Lock lock(OverlayAccess::mutex());
  children_.clear();
  OverlayAccess::touched();
}

std::size_t OverlayGrid::childCount() const {
  Lock lock(OverlayAccess::mutex());
  return children_.size();
}

bool OverlayGrid::contains(const std::shared_ptr<OverlayControl>& control) const {
  Lock lock(OverlayAccess::mutex());
  return std::find(children_.begin(), children_.end(), control) != children_.end();
}

// --- popups -----------------------------------------------------------------

std::shared_ptr<OverlayPopup> OverlayPopup::create() { return std::shared_ptr<OverlayPopup>(new OverlayPopup()); }

// The open list holds raw pointers, so the popup must leave it under the mutex before its memory
// goes, or a later snapshot would follow a dangling pointer.
OverlayPopup::~OverlayPopup() {
  Lock lock(OverlayAccess::mutex());
  OverlayAccess::forget(this);
  OverlayAccess::touched();
}

void OverlayPopup::setChild(const std::shared_ptr<OverlayGrid>& grid) {
  Lock lock(OverlayAccess::mutex());
  child_ = grid;
  OverlayAccess::touched();
}

std::shared_ptr<OverlayGrid> OverlayPopup::child() const {
  Lock lock(OverlayAccess::mutex());
  return child_;
}

void OverlayPopup::open() {
  Lock lock(OverlayAccess::mutex());
  // Without this return a second call would list the popup twice and duplicate its items.
  if (open_) return;
  open_ = true;
  OverlayAccess::open().push_back(this);
  OverlayAccess::touched();
}

void OverlayPopup::close() {
  Lock lock(OverlayAccess::mutex());
  open_ = false;
  OverlayAccess::forget(this);
  OverlayAccess::touched();
}

bool OverlayPopup::isOpen() const {
  Lock lock(OverlayAccess::mutex());
  return open_;
}

// --- snapshot and input -------------------------------------------------------

void OverlayAccess::layout(const OverlayGrid& grid, std::vector<OverlayItem>& out,
                           std::vector<std::shared_ptr<OverlayControl>>* controls) {
  const double gridWidth = grid.width_, gridHeight = grid.height_;
  for (const auto& control : grid.children_) {
    if (control->visibility_ == OverlayVisibility::Collapsed) continue;
    OverlayItem item;
    item.id = control->id_;
    item.content = control->content_;
    if (control->alignment_ == OverlayAlignment::Stretch) {
      item.width = gridWidth;
      item.height = gridHeight;
    } else {
      item.width = control->width_;
      item.height = control->height_;
      // Centred horizontally and resting on the bottom edge: a 300 by 100 control in an 800 by 600
      // grid lands at x 250, y 500. A control wider than the grid gets a negative x.
      item.x = (gridWidth - item.width) / 2;
      item.y = gridHeight - item.height;
    }
    out.push_back(item);
    if (controls) controls->push_back(control);
  }
}

// Items come out popup by popup in opening order, and within a popup in the order its children
// were added.
std::vector<OverlayItem> OverlayAccess::collect(std::vector<std::shared_ptr<OverlayControl>>* controls) {
  std::vector<OverlayItem> items;
  for (const OverlayPopup* popup : open()) {
    if (!popup->open_ || !popup->child_) continue;
    layout(*popup->child_, items, controls);
  }
  return items;
}

// One full-screen or promotion item is enough; an empty snapshot captures nothing.
bool OverlaySnapshot::capturesInput() const {
  return std::any_of(items.begin(), items.end(),
                     [](const OverlayItem& item) { return item.content.kind == OverlayContent::Kind::FullScreen ||
                                                          item.content.kind == OverlayContent::Kind::Promotion; });
}

OverlaySnapshot overlaySnapshot() {
  Lock lock(OverlayAccess::mutex());
  return OverlaySnapshot{OverlayAccess::collect(nullptr)};
}

bool deliverOverlayAction(std::uint64_t controlId, const std::string& action) {
  std::shared_ptr<OverlayControl> target;
  {
    Lock lock(OverlayAccess::mutex());
    std::vector<std::shared_ptr<OverlayControl>> controls;
    // Searching only laid-out controls means that an action for a collapsed control, or for one in
    // a closed popup, finds no target and returns false.
    OverlayAccess::collect(&controls);
    for (const auto& control : controls)
      if (control->id() == controlId) target = control;
  }
  if (!target) return false;
  // The mutex is released by now, so handlers may call the setters and getters. The captured
  // pointer keeps the control alive until they run, even if it has left its grid.
  return uiDispatcher().runAsync(DispatcherPriority::Normal, [target, action] { target->action().raise(action); });
}

std::uint64_t overlayRevision() { return OverlayAccess::revision().load(); }

}  // namespace platform
