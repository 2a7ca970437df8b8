// The review prompt and sharing: the countdown in the saved keys, the
// three-command dialog, and the share package handed to the share target.
#include <filesystem>
#include <string>
#include <utility>

#include "base/CCCommon.h"
#include "foundation/GameThread.h"
#include "foundation/Localization.h"
#include "foundation/SaveStore.h"
#include "foundation/TranslatedFormat.h"
#include "gameplay/ShareResult.h"
#include "platform/DataFolders.h"
#include "platform/DebugOutput.h"
#include "platform/Dispatcher.h"
#include "platform/HostConfig.h"
#include "platform/Launcher.h"
#include "platform/MessageDialog.h"
#include "winrt/WindowsTools.h"

namespace {

constexpr const char* kShouldAskKey = "windows_store_review_should_ask";
constexpr const char* kCounterKey = "windows_store_review_counter";
// From an unset counter the first askForReview stores 19 and the twentieth reaches 0, which opens
// the dialog. The answer Later and a failed launch of the review page both put this value back.
constexpr int kReviewCountdown = 20;
constexpr std::size_t kShareTextBytes = 127;

// The longest prefix of at most `limit` bytes that ends on a character boundary.
std::string cutUtf8(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte to be cut off. While it is a continuation byte (10xxxxxx) the cut
  // would split a character, so end steps back to that character's lead byte. With limit 127 and a
  // three-byte character in bytes 126 to 128, end stops at 126 and the character is dropped whole.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// An unset and an empty store_review_url both fall back to the store link. openStoreReview still
// checks the result for being empty.
std::string reviewAddress() {
  const std::string configured = platform::hostString("store_review_url").value_or("");
  return configured.empty() ? WindowsTools::getStoreLink() : configured;
}

}  // namespace

void WindowsTools::askForReview() {
  ++mReviewRequests;
  if (!SaveStore::getBool(kShouldAskKey, true)) return;
  const int counter = SaveStore::getInt(kCounterKey, kReviewCountdown) - 1;
  if (counter <= 0) {
    runOnUIThread([this] { showReviewDialog(); });
  } else if (counter > 100) {
    // Data from an old version counted far too high: stop asking.
    SaveStore::setBool(kShouldAskKey, false);
  }
  // Saved at zero and below too: while the dialog fails or stays unanswered, each further call
  // counts on to -1, -2 and asks again, until an answer resets the counter or clears the flag.
  SaveStore::setInt(kCounterKey, counter);
  SaveStore::flush();
}

void WindowsTools::showReviewDialog() {
  platform::showMessageDialog(Localization::translate("Rate Veltrax?"),
                              Localization::translate("Would you like rate our game and give us feedback?"),
                              {Localization::translate("Yes"), Localization::translate("Later"),
                               Localization::translate("No thanks")},
                              0, 1)
      .then(platform::gameThreadQueue(), [this](int command) { answerReview(command); })
      .onError(platform::gameThreadQueue(), [](const platform::PlatformError& error) {
        platform::debugOutput("WindowsTools: the review dialog failed: " + error.message());
      });
}

// The command is the button's index in the list given by showReviewDialog: 0 Yes, 1 Later, 2 No
// thanks. An index outside these counts as No thanks.
void WindowsTools::answerReview(int command) {
  switch (command) {
    case 0:
      // Returns without a flush because nothing is settled yet: openStoreReview saves once it
      // knows whether the page opened.
      runOnUIThread([this] { openStoreReview(); });
      return;
    case 1:
      SaveStore::setInt(kCounterKey, kReviewCountdown);
      break;
    default:
      SaveStore::setBool(kShouldAskKey, false);
      break;
  }
  SaveStore::flush();
}

void WindowsTools::openStoreReview() {
  const std::string address = reviewAddress();
  const auto remember = [](bool launched) {
    // Asked for good once the page opened; otherwise again in a while.
    if (launched) {
      SaveStore::setBool(kShouldAskKey, false);
    } else {
      SaveStore::setInt(kCounterKey, kReviewCountdown);
    }
    SaveStore::flush();
  };
  if (address.empty()) {
    // Posted rather than called, so that this outcome is saved from the game thread queue like the
    // other two.
    platform::gameThreadQueue().post([remember] { remember(false); });
    return;
  }
  platform::launchUri(address)
      .then(platform::gameThreadQueue(), remember)
      .onError(platform::gameThreadQueue(), [remember](const platform::PlatformError&) { remember(false); });
}

std::string WindowsTools::shareMessage(const std::string& link) {
  // Cut after formatting, so the 127 bytes cover the greeting and the link together.
  return cutUtf8(formatTranslated("Check out Veltrax!\n%s", {link}), kShareTextBytes);
}

void WindowsTools::shareText(bool showNow) {
  const std::string text = shareMessage(getStoreLink());
  runOnUIThread([this, text, showNow] { presentShare("Veltrax", text, false, showNow); });
}

void WindowsTools::presentShare(const std::string& title, const std::string& text, bool withPicture, bool showNow) {
  SharePackage package{title, text, getStoreLink(), ""};
  bool pictureMissing = false;
  if (withPicture) {
    // Looked up by name: whatever path the request named plays no part.
    const auto folder = platform::dataFolder(platform::DataFolder::Local);
    std::error_code error;
    const std::filesystem::path picture = folder ? folder.value() / "share.jpg" : std::filesystem::path();
    // The error_code overload returns false on a failed lookup instead of throwing. An unavailable
    // folder gives an empty path and ends in the same branch.
    if (!picture.empty() && std::filesystem::is_regular_file(picture, error)) {
      package.picturePath = picture.string();
    } else {
      pictureMissing = true;
      platform::logWarning("share: the picture to share is missing; sharing without it");
    }
  }
  mShare = package;  // a new share replaces the last one
  // A share that is not to be shown now, or whose picture is missing, stops here: requestShareData
  // can still fetch its package, but it reaches neither the target nor mRecordedShares.
  if (!showNow || pictureMissing) return;
  ShareTarget target;
  {
    std::lock_guard lock(mShareMutex);
    // Copied under the lock and called after its release, so a target may itself call
    // setShareTarget or recordedShares.
    target = mShareTarget;
    if (!target) mRecordedShares.push_back(package);
  }
  if (target) {
    target(package);
  } else {
    platform::debugTrace("Share: recorded \"" + package.title + "\"" +
                          (package.picturePath.empty() ? "" : " with share.jpg"));
  }
}

std::optional<WindowsTools::SharePackage> WindowsTools::requestShareData() { return mShare; }

void WindowsTools::setShareTarget(ShareTarget target) {
  std::lock_guard lock(mShareMutex);
  mShareTarget = std::move(target);
}

std::vector<WindowsTools::SharePackage> WindowsTools::recordedShares() {
  std::lock_guard lock(mShareMutex);
  return mRecordedShares;
}

void WindowsTools::clearRecordedShares() {
  std::lock_guard lock(mShareMutex);
  mRecordedShares.clear();
}
