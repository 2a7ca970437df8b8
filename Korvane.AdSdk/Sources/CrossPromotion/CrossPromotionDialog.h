#pragma once
// The promotion dialog: a full-window overlay whose web view holds the
// promotion's page. The page is never run here; the game draws the dialog
// with its own texts and buttons, and the buttons deliver the page's
// answers ("yes", "no", "never") through the web view's script hook.
#include <memory>
#include <string>

#include "StartupResponse.h"
#include "platform/Event.h"
#include "platform/Overlay.h"
#include "platform/WebView.h"

namespace korvane::adsdk {

class CrossPromotionManager;

class CrossPromotionDialog : public std::enable_shared_from_this<CrossPromotionDialog> {
 public:
  // Under the facade's lock, on the UI thread. Throws PlatformError
  // (InvalidArgument) naming what is missing.
  static std::shared_ptr<CrossPromotionDialog> create(CrossPromotionManager* manager, const Promotion* promotion);
  ~CrossPromotionDialog();

  void open();
  void close();
  void setSize(double width, double height);
  const Promotion& promotion() const { return promotion_; }
  std::uint64_t controlId() const { return control_->id(); }

  // The counters' JSON body.
  static std::string buildCounterRequest(const std::string& packageName, const std::string& platformName,
                                         const std::string& locale, const std::string& guid,
                                         const std::string& advertisingId);

 private:
  CrossPromotionDialog(CrossPromotionManager& manager, const Promotion& promotion);
  void subscribe();
  // Each takes the facade's lock.
  void navigationCompleted(bool succeeded, int webErrorStatus);
  void scriptNotify(const std::string& value);
  void backPressed();
  void promotionClicked();
  void postCounter(const char* path);

  CrossPromotionManager& manager_;
  Promotion promotion_;
  bool hasBackButton_ = false;
  std::shared_ptr<platform::WebView> webView_;
  std::shared_ptr<platform::OverlayGrid> grid_;
  std::shared_ptr<platform::OverlayPopup> popup_;
  std::shared_ptr<platform::OverlayControl> control_;
  platform::EventToken navigationToken_, notifyToken_, actionToken_;
  bool closed_ = false;
};

}  // namespace korvane::adsdk
