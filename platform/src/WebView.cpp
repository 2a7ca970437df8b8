/*
 * Stands in for a browser view: navigation only raises a completion event on the UI dispatcher,
 * and scripts are recorded as text rather than run. The failure code and the script list are
 * shared by all views.
 */
#include "platform/WebView.h"

#include <atomic>
#include <mutex>

#include "platform/Dispatcher.h"

namespace platform {
namespace {

std::atomic<int> g_failure{0};

std::mutex& scriptsMutex() {
  static auto* m = new std::mutex;
  return *m;
}

// Allocated and not freed, like its mutex, so both stay usable during static destruction.
std::vector<std::string>& scripts() {
  static auto* list = new std::vector<std::string>;
  return *list;
}

}  // namespace

std::shared_ptr<WebView> WebView::create() { return std::shared_ptr<WebView>(new WebView()); }

void WebView::navigateToString(const std::string& html) {
  pageBytes_ = html.size();
  // Read now, so a later change does not affect this navigation.
  const int failure = g_failure.load();
  // Weak: a view dropped before the turn comes completes nothing.
  uiDispatcher().runAsync(DispatcherPriority::Normal, [weak = weak_from_this(), failure] {
    if (const auto view = weak.lock()) view->navigationCompleted_.raise(failure == 0, failure);
  });
}

// Records "f(1, 2)" for f with arguments 1 and 2, and returns an empty string.
std::string WebView::invokeScript(const std::string& function, const std::vector<std::string>& arguments) {
  std::string call = function + "(";
  for (std::size_t i = 0; i < arguments.size(); ++i) call += (i ? ", " : "") + arguments[i];
  call += ")";
  std::lock_guard lock(scriptsMutex());
  scripts().push_back(call);
  return {};
}

void setWebViewNavigationFailure(int webErrorStatus) { g_failure.store(webErrorStatus); }

std::vector<std::string> recordedWebViewScripts() {
  std::lock_guard lock(scriptsMutex());
  return scripts();
}

}  // namespace platform
