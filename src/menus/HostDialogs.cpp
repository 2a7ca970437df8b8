#include "menus/HostDialogs.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "foundation/GameThread.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/TextButton.h"
#include "foundation/TranslatedFormat.h"
#include "menus/MainMenuLayer.h"
#include "menus/ShopProductNames.h"
#include "platform/MessageDialog.h"
#include "platform/Store.h"

using namespace cocos2d;

namespace {

// One box to show: its texts and the answer (0 OK, 1 cancel, 2 extra).
struct DialogRequest {
  std::string title;
  std::string text;
  std::string okText;
  std::string cancelText;
  std::string extraText;  // "" for two buttons
  std::function<void(int choice)> answer;
};

std::mutex requestMutex;
std::deque<DialogRequest> requests;  // any thread adds, the game thread takes

MainMenuLayer* runningMenu() {
  CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
  if (!scene || dynamic_cast<CCTransitionScene*>(scene)) return nullptr;
  CCArray* children = scene->getChildren();
  if (!children) return nullptr;
  for (unsigned int i = 0; i < children->count(); ++i)
    if (auto* menu = dynamic_cast<MainMenuLayer*>(children->objectAtIndex(i))) return menu;
  return nullptr;
}

// The third command's button: a small one whose caption stays on it, since
// the box scales its extra button up and puts it between text and OK.
MenuItemButton* makeExtraButton(const std::string& caption, CCObject* target, SEL_MenuHandler action) {
  constexpr float kMargin = 10.0f;
  MenuItemButton* extra = createTextButton("upgrade-button-grey", nullptr, caption.c_str(), target, action, 0.6f,
                                           kTextButtonCentre, kMargin, false, 1.0f, 1.0f, 40);
  if (!extra) return nullptr;
  extra->setIcon("upgrade-button_focus", false);
  extra->fitCaption(extra->getContentSize().width - 2 * kMargin);
  return extra;
}

// Owns the box on screen and answers it once, whatever closes it.
class DialogPump : public CCObject {
 public:
  // Scheduled anew on every call: a new director (a restarted host) has a
  // new scheduler, and scheduling twice only updates the interval.
  static DialogPump* shared() {
    static DialogPump* pump = new DialogPump();
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(DialogPump::tick), pump, 0.0f,
                                                                    kCCRepeatForever, 0.0f, false);
    return pump;
  }

  void tick(float) {
    if (mBox) {
      // A screen replaced under the box takes the box with it: cancelled.
      if (!mMenu || mBox->getParent() != mMenu || runningMenu() != mMenu) finish(1);
      return;
    }
    DialogRequest next;
    {
      std::lock_guard lock(requestMutex);
      if (requests.empty()) return;
      CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
      if (scene && dynamic_cast<CCTransitionScene*>(scene)) return;  // wait for the new screen
      MainMenuLayer* menu = runningMenu();
      if (menu && (menu->mModal || !menu->mTransitionDone)) return;  // wait for the slot
      next = std::move(requests.front());
      requests.pop_front();
      if (!menu) {
        next.answer(1);
        return;
      }
      mMenu = menu;
    }
    show(std::move(next));
  }

  void onOk(CCObject*) { finish(0, false); }
  void onCancel(CCObject*) { finish(1, false); }
  void onExtra(CCObject*) { finish(2, false); }

 private:
  void show(DialogRequest request) {
    UIMessageBox* box = UIMessageBox::create(
        request.title.c_str(), request.text.c_str(), nullptr, "icon-accept", request.okText.c_str(), this,
        callfuncO_selector(DialogPump::onOk), "icon-discard", request.cancelText.c_str(), this,
        callfuncO_selector(DialogPump::onCancel), 1.0f, false);
    if (!box) {
      request.answer(1);
      mMenu = nullptr;
      return;
    }
    if (!request.extraText.empty()) {
      if (MenuItemButton* extra = makeExtraButton(request.extraText, this, menu_selector(DialogPump::onExtra)))
        box->setExtraButton(extra);
    }
    mAnswer = std::move(request.answer);
    mBox = box;
    mBox->retain();  // the screen may drop it (closing its pop-ups) before we notice
    mMenu->mModal = box;
    mMenu->addChild(box, 10);
    mMenu->setTouchEnabled(false);
  }

  // byScreen: the box is gone without a press, so it is taken down here.
  void finish(int choice, bool byScreen = true) {
    if (!mAnswer) return;  // the extra button also runs the cancel path
    std::function<void(int)> answer = std::exchange(mAnswer, nullptr);
    if (mMenu && mMenu->mModal == mBox) {
      mMenu->mModal = nullptr;
      mMenu->setTouchEnabled(true);
    }
    if (byScreen && mBox && mBox->getParent()) mBox->removeFromParentAndCleanup(true);
    if (mBox) mBox->release();
    mBox = nullptr;
    mMenu = nullptr;
    answer(choice);
  }

  UIMessageBox* mBox = nullptr;  // retained while shown
  MainMenuLayer* mMenu = nullptr;
  std::function<void(int)> mAnswer;
};

void enqueue(DialogRequest request) {
  {
    std::lock_guard lock(requestMutex);
    requests.push_back(std::move(request));
  }
  runOnGameThread([] { DialogPump::shared(); });
}

}  // namespace

void installHostDialogPresenters() {
  DialogPump::shared();
  platform::Store::setConfirmationPresenter(
      [](const platform::PurchaseConfirmation& request, std::function<void(bool)> answer) {
        // The product record belongs to the game thread: the texts are made there.
        runOnGameThread([request, answer = std::move(answer)] {
          DialogRequest box;
          box.title = purchaseQuestion(request.productId, request.formattedPrice);
          box.text = Localization::translate("This is a local test store: nothing is charged.");
          box.okText = Localization::translate("BUY");
          box.cancelText = Localization::translate("CANCEL");
          box.answer = [answer](int choice) { answer(choice == 0); };
          enqueue(std::move(box));
        });
      });
  platform::setMessageDialogPresenter(
      [](const platform::MessageDialogRequest& request, std::function<void(int)> answer) {
        DialogRequest box;
        box.title = request.title;
        box.text = request.content;
        box.okText = request.commands.empty() ? "" : request.commands[0];
        const int cancel = request.cancelIndex;
        box.cancelText = request.commands.size() > static_cast<std::size_t>(cancel) ? request.commands[cancel] : "";
        // The third command, whichever index it has, goes on the extra button.
        int extraIndex = -1;
        for (int i = 1; i < static_cast<int>(request.commands.size()); ++i)
          if (i != cancel) extraIndex = i;
        if (extraIndex >= 0) box.extraText = request.commands[extraIndex];
        box.answer = [answer, cancel, extraIndex](int choice) {
          answer(choice == 0 ? 0 : choice == 2 && extraIndex >= 0 ? extraIndex : cancel);
        };
        enqueue(std::move(box));
      });
}
