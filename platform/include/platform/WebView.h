#pragma once
// A web view without a web engine: it never parses, renders or runs the
// page. Navigation completes on the next UI-dispatcher turn, successfully
// unless a test injected a failure; scripts are only recorded. The page's
// answers arrive through the script-notify hook (the game's dialog buttons,
// or a test).
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"

namespace platform {

class WebView : public std::enable_shared_from_this<WebView> {
 public:
  static std::shared_ptr<WebView> create();

  // Completes later on the UI thread through navigationCompleted().
  void navigateToString(const std::string& html);
  // The script and its arguments are recorded, never run; answers "".
  std::string invokeScript(const std::string& function, const std::vector<std::string>& arguments);

  // (succeeded, web error status; 0 on success)
  Event<bool, int>& navigationCompleted() { return navigationCompleted_; }
  Event<std::string>& scriptNotify() { return scriptNotify_; }
  // Delivers a value as if the page had called its notification.
  void notifyFromPage(const std::string& value) { scriptNotify_.raise(value); }

  std::size_t pageBytes() const { return pageBytes_; }

 private:
  WebView() = default;
  std::size_t pageBytes_ = 0;
  Event<bool, int> navigationCompleted_;
  Event<std::string> scriptNotify_;
};

// Tests: the next navigations fail with this web error status (0 = succeed).
void setWebViewNavigationFailure(int webErrorStatus);
// Tests: every script invoked so far, "function(arg, ...)" each.
std::vector<std::string> recordedWebViewScripts();

}  // namespace platform
