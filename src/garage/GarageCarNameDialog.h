#pragma once
// The small modal box in which the player types a new name for a garage
// slot. The opener fills in the slot's key and name and gets the outcome
// through the delegate; the garage, not the dialog, checks and stores the
// name, and the delegate removes the dialog.
#include <string>

#include "cocos2d.h"

class MenuItemButton;
class QZSprite;

class GarageCarNameDialog : public cocos2d::CCLayer, public cocos2d::CCTextFieldDelegate {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void onCarNameAccepted() = 0;
    virtual void onCarNameCancelled() = 0;
  };

  // Null when the dialog cannot be built.
  static GarageCarNameDialog* create();

  // The field's text, "" while it shows the placeholder.
  std::string getText() const;
  std::string getCarKey() const { return carKey; }
  // Keys and gamepad while the dialog is open; the owner calls it every frame.
  void updateNavigation();

  void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  // Return is never taken into a name, nor one insertion (a paste, an input
  // method's commit) longer than a name may be.
  bool onTextFieldInsertText(cocos2d::CCTextFieldTTF* sender, const char* text, int length) override;
  bool onTextFieldDeleteBackward(cocos2d::CCTextFieldTTF* sender, const char* deletedText, int length) override;

  void onAccept(cocos2d::CCObject* sender);
  void onClose(cocos2d::CCObject* sender);

  static constexpr int kFocusClose = 0;
  static constexpr int kFocusAccept = 1;
  static constexpr int kFocusField = 2;
  static constexpr cocos2d::ccColor3B kFieldFocused{255, 255, 255};
  static constexpr cocos2d::ccColor3B kFieldUnfocused{128, 128, 128};

  cocos2d::CCMenu* menu = nullptr;
  Delegate* delegate = nullptr;
  QZSprite* background = nullptr;
  QZSprite* fieldFrame = nullptr;
  cocos2d::CCTextFieldTTF* textField = nullptr;
  std::string carKey;
  MenuItemButton* acceptButton = nullptr;
  MenuItemButton* closeButton = nullptr;
  int focus = kFocusAccept;

 private:
  bool init() override;
};

// The characters of a UTF-8 text: every byte that does not continue a
// character counts.
int countUtf8Characters(const char* text, int length);
// The longest car name the garage stores, in characters.
inline constexpr int kMaxCarNameCharacters = 15;
