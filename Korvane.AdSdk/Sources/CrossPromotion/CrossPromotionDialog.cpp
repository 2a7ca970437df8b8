/*
 * Shows one promotion as a full-window overlay and turns the user's answer into changes in the
 * manager's list. create() builds the dialog, hooks its events and starts loading the page; the
 * control stays hidden until navigationCompleted() finds that it may still show. An answer arrives
 * through the control's action and the web view, or as the back button, and ends in close(), which
 * also makes the manager let go of the dialog. Handlers work under the owner's lock and check
 * closed_, since events can arrive after the dialog has closed.
 */
#include "CrossPromotion/CrossPromotionDialog.h"

#include "AdManager.h"
#include "CrossPromotion/CrossPromotionManager.h"
#include "JsonText.h"
#include "Logger.h"
#include "Utils.h"
#include "platform/ApiPresence.h"
#include "platform/Device.h"
#include "platform/Dispatcher.h"
#include "platform/Error.h"
#include "platform/Launcher.h"
#include "platform/WindowEvents.h"

namespace korvane::adsdk {
namespace {

const Logger& log() {
  static const Logger* logger = new Logger("CrossPromotionDialog");
  return *logger;
}

// Kept for the page: the real dialog ran it to hide the page's scroll bars.
constexpr const char* kOverflowScript =
    "function SetBodyOverFlowHidden() { document.body.style.overflow = 'hidden'; return 'Set Style to hidden'; } "
    "SetBodyOverFlowHidden();";

}  // namespace

std::shared_ptr<CrossPromotionDialog> CrossPromotionDialog::create(CrossPromotionManager* manager,
                                                                   const Promotion* promotion) {
  using platform::ErrorCode;
  using platform::PlatformError;
  // The manager is checked before the promotion, and the promotion before its html, so the error
  // names the first thing missing.
  if (!manager) throw PlatformError(ErrorCode::InvalidArgument, "adManager");
  if (!promotion) throw PlatformError(ErrorCode::InvalidArgument, "promotion");
  if (promotion->html.empty()) throw PlatformError(ErrorCode::InvalidArgument, "promotion.html");
  // The constructor is private, which rules out make_shared.
  auto dialog = std::shared_ptr<CrossPromotionDialog>(new CrossPromotionDialog(*manager, *promotion));
  // Subscribing is a separate step because weak_from_this() yields an empty pointer until a
  // shared_ptr owns the object. It comes before the navigation so that the completion event finds
  // its handler.
  dialog->subscribe();
  dialog->webView_->navigateToString(promotion->html);
  return dialog;
}

CrossPromotionDialog::CrossPromotionDialog(CrossPromotionManager& manager, const Promotion& promotion)
    : manager_(manager),
      promotion_(promotion),
      hasBackButton_(platform::isTypePresent(platform::kHardwareButtonsType)),
      webView_(platform::WebView::create()),
      grid_(platform::OverlayGrid::create()),
      popup_(platform::OverlayPopup::create()),
      control_(platform::OverlayControl::create()) {
  const auto bounds = platform::windowBounds();
  grid_->setSize(bounds.width, bounds.height);
  control_->setAlignment(platform::OverlayAlignment::Stretch);
  platform::OverlayContent content;
  content.kind = platform::OverlayContent::Kind::Promotion;
  control_->setContent(content);
  // Shown once the page has loaded.
  control_->setVisibility(platform::OverlayVisibility::Collapsed);
  grid_->add(control_);
}

CrossPromotionDialog::~CrossPromotionDialog() {
  webView_->navigationCompleted().remove(navigationToken_);
  webView_->scriptNotify().remove(notifyToken_);
  control_->action().remove(actionToken_);
  // Covers a dialog that is dropped without close(), for example when opening it threw.
  popup_->close();
}

void CrossPromotionDialog::subscribe() {
  // The dialog owns the web view and the control, so handlers holding it strongly would form a
  // cycle and keep it alive. With a weak pointer, an event after its end does nothing.
  std::weak_ptr<CrossPromotionDialog> weak = weak_from_this();
  navigationToken_ = webView_->navigationCompleted().add([weak](bool succeeded, int status) {
    if (const auto self = weak.lock()) self->navigationCompleted(succeeded, status);
  });
  notifyToken_ = webView_->scriptNotify().add([weak](const std::string& value) {
    if (const auto self = weak.lock()) self->scriptNotify(value);
  });
  // The game's buttons answer for the page; Back is the phone's back button.
  actionToken_ = control_->action().add([weak](const std::string& action) {
    const auto self = weak.lock();
    if (!self) return;
    // Other actions go through the web view and come back as scriptNotify(), so a button and the
    // page's own script share one path.
    if (action == "back") self->backPressed();
    else self->webView_->notifyFromPage(action);
  });
}

void CrossPromotionDialog::open() {
  popup_->setChild(grid_);
  popup_->open();
}

void CrossPromotionDialog::setSize(double width, double height) { grid_->setSize(width, height); }

void CrossPromotionDialog::close() {
  if (closed_) return;
  // Set before the teardown, so a second call returns at once and pending handlers see the dialog
  // as closed.
  closed_ = true;
  popup_->close();
  popup_->setChild(nullptr);
  // Goes last because the manager may hold the final reference. Callers keep their own shared_ptr,
  // so the object outlives this call.
  manager_.forgetDialog(this);
}

void CrossPromotionDialog::navigationCompleted(bool succeeded, int webErrorStatus) {
  // close() below can make the manager drop its reference; this one keeps the members valid until
  // the method returns.
  const auto keep = shared_from_this();
  manager_.owner().underLock([&] {
    if (closed_) return;
    if (!succeeded) {
      log().error("Failed to load cross promotion " + promotion_.guid.toString() + " html: " +
                  std::to_string(webErrorStatus));
      close();
      return;
    }
    // Loading takes time, so the conditions are tested again here: a video may have started or
    // banners been hidden since the dialog was requested. It then closes unseen and no impression
    // is counted.
    if (manager_.owner().videoShowingLocked() || !manager_.bannersShown()) {
      close();
      return;
    }
    control_->setVisibility(platform::OverlayVisibility::Visible);
    postCounter("api/incr_promo_impressions");
    webView_->invokeScript("eval", {kOverflowScript});
  });
}

void CrossPromotionDialog::scriptNotify(const std::string& value) {
  const auto keep = shared_from_this();
  // Handled before taking the lock, since launching is asynchronous and its completion takes the
  // lock itself.
  if (value == "yes") {
    promotionClicked();
    return;
  }
  manager_.owner().underLock([&] {
    if (closed_) return;
    if (value == "no") {
      // Not stored: it may come back with the next startup answer.
      manager_.removePromotion(promotion_.guid);
      close();
    } else if (value == "never") {
      // Unlike "no", this is written to storage, so the promotion stays out even if the server
      // sends it again.
      manager_.disablePromotion(promotion_);
      close();
    } else {
      // An unknown answer leaves the dialog open and the promotion in the list.
      log().error("Received invalid value " + value + " from webview script notify.");
    }
  });
}

void CrossPromotionDialog::backPressed() {
  // Ignored on devices without the hardware button type. Otherwise Back counts as "no": the
  // promotion leaves the list but is not stored as disabled.
  if (!hasBackButton_) return;
  const auto keep = shared_from_this();
  manager_.owner().underLock([&] {
    if (closed_) return;
    manager_.removePromotion(promotion_.guid);
    close();
  });
}

void CrossPromotionDialog::promotionClicked() {
  std::weak_ptr<CrossPromotionDialog> weak = weak_from_this();
  // One ending for all outcomes of the launch. It holds the dialog weakly, so a launch that
  // finishes after the dialog has gone changes nothing.
  auto finish = [weak](bool launched) {
    const auto self = weak.lock();
    if (!self) return;
    self->manager_.owner().underLock([&] {
      if (self->closed_) return;
      // A click is counted and the promotion disabled only if the address really opened. On
      // failure the promotion stays in the list, though the dialog closes all the same.
      if (launched) {
        self->postCounter("api/incr_promo_clicks");
        self->manager_.disablePromotion(self->promotion_);
      } else {
        log().error("the promotion's address could not be opened");
      }
      self->close();
    });
  };
  platform::launchUri(promotion_.clickUrl)
      .then(platform::uiDispatcher(), [finish](bool launched) { finish(launched); })
      .onError(platform::uiDispatcher(), [finish](const platform::PlatformError&) { finish(false); });
}

// Static and given each varying value as an argument, so the body depends on nothing but its
// inputs. The fields are nested under "data", and "mcc" is sent empty.
std::string CrossPromotionDialog::buildCounterRequest(const std::string& packageName, const std::string& platformName,
                                                      const std::string& locale, const std::string& guid,
                                                      const std::string& advertisingId) {
  JsonObjectText data;
  data.number("jsonver", 3)
      .string("package_name", packageName)
      .string("platform", platformName)
      .string("locale", locale)
      .string("mcc", "")
      .string("guid", guid)
      .string("aid", advertisingId);
  return JsonObjectText().raw("data", data.str()).str();
}

// Needs the owner's lock, as the Locked getters are read here; both callers are inside
// underLock().
void CrossPromotionDialog::postCounter(const char* path) {
  auto& owner = manager_.owner();
  std::string body = buildCounterRequest(owner.packageNameLocked(), owner.deviceFamily(), platform::homeRegion(),
                                         promotion_.guid.toString(), platform::advertisingId());
  // Not awaited and not read; a failure is logged by the poster.
  (void)postJsonAsync(owner.serverUrlLocked(), path, std::move(body));
}

}  // namespace korvane::adsdk
