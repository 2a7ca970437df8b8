// The result screen's share button and picture: the world at the end of the
// run with a panel of the run's numbers, shown behind the share button and
// written as "share.jpg" when the player shares it.
#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/DeviceFamily.h"
#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/QZSprite.h"
#include "foundation/TextFit.h"
#include "foundation/TranslatedFormat.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/AchievementReports.h"
#include "gameplay/GameContentLayer.h"
#include "gameplay/GameLayer.h"
#include "gameplay/ShareResult.h"
#include "vehicles/core/PlayerCar.h"
#include "world/AchievementIds.h"
#include "world/postprocess/PostProcess.h"
#include "world/StageInfo.h"

using namespace cocos2d;

namespace {

constexpr int kConsoleFamily = 2;
constexpr int kEnglishId = 1;
constexpr int kThumbnailPixels = 512;
// The panel's texts stay inside the part of the picture that the share
// button's frame leaves visible (in panel units: the picture is 512 square).
const CCRect kPanelTextArea(20.0f, 20.0f, 472.0f, 472.0f);
constexpr const char* kShareFile = "share.jpg";

// ASCII letters only; letters of other scripts keep their case.
std::string lowerCase(std::string text) {
  // Works byte by byte: the bytes of a multi-byte UTF-8 letter lie outside A to Z, so none of them
  // is altered.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A panel text: centred, tilted and scaled.
DynamicFont* panelText(CCNode* panel, const std::string& text, int fontSize, const CCPoint& position, float rotation,
                       float scale, const CCPoint& anchor = CCPoint(0.5f, 0.5f)) {
  DynamicFont* font = DynamicFont::create(text.c_str(), fontSize, kCCTextAlignmentCenter,
                                          kCCVerticalTextAlignmentCenter, CCSizeZero, false);
  if (!font) return nullptr;
  font->setPosition(position);
  font->setRotation(rotation);
  font->setScale(scale);
  font->setAnchorPoint(anchor);
  // A long stage name or translation shrinks to stay on the picture.
  shrinkInto(font, kPanelTextArea);
  panel->addChild(font);
  return font;
}


}  // namespace

// Resets the result state and prepares its nodes out of sight: the menu is hidden and disabled,
// and the share button stays invisible until updateSharePop shows it.
void GameLayer::createResultNodes() {
  runOver = false;
  resultTime = 0.0f;
  resultContainer = CCNode::create();
  resultContainer->setAnchorPoint(CCPoint(0.5f, 0.5f));
  resultDim = UIFullScreenRect::create(ccColor4F{0, 0, 0, 0});
  if (resultDim) {
    resultDim->setVisible(false);
    addChild(resultDim, 4);
  }
  resultMenu = CCMenu::create();
  resultMenu->setVisible(false);
  resultMenu->setEnabled(false);
  resultMenu->setAnchorPoint(CCPoint(0.5f, 0.5f));
  resultMenu->setPosition(CCPoint(0, 0));

  const bool hd = useHDAssets();
  const bool console = getDeviceFamily() == kConsoleFamily;
  const char* normal = console ? (hd ? "share-result-button-no-logo_HD.png" : "share-result-button-no-logo.png")
                               : (hd ? "share-result-button_HD.png" : "share-result-button.png");
  const char* selected = console ? "share-result-button-no-logo.png" : normal;
  CCMenuItemImage* button =
      CCMenuItemImage::create(normal, selected, this, menu_selector(GameLayer::onShareButton));
  if (button) {
    button->setAnchorPoint(CCPoint(0.5f, 0.5f));
    button->setPosition(CCPoint(-200, 50));
    button->setVisible(false);
    // updateSharePop replaces this scale as soon as the pop starts.
    button->setScale(1.65f);
    resultMenu->addChild(button);
    shareButton = button;
  } else {
    CCLog("Result screen: share button art missing (%s)", normal);
  }
  resultContainer->addChild(resultMenu, 3);
  // The thumbnail's off-screen target is made when the result is first
  // drawn into it: a run in progress holds no memory for it.
  addChild(resultContainer, 5);
}

// Makes the picture's render target as a child of the share button. The pointer is cleared first,
// so after a failure it is null and the next buildResultScreen tries again.
void GameLayer::createShareThumbnail() {
  shareThumbnail = nullptr;
  if (!shareButton) return;
  // With HD art updateSharePop halves the button's scale, so its child is doubled here: 0.465 * 2
  // * 0.5 gives the same 0.465 as with plain art.
  const float s = useHDAssets() ? 2.0f : 1.0f;
  CCRenderTexture* texture = CCRenderTexture::create(kThumbnailPixels, kThumbnailPixels);
  if (!texture) {
    CCLog("Result screen: no off-screen target for the result picture");
    return;
  }
  texture->setContentScale(1.4f);
  texture->setAnchorPoint(CCPoint(0.5f, 0.5f));
  texture->setPosition(CCPoint(130.0f * s, 135.0f * s));
  texture->setScale(0.465f * s);
  if (CCTexture2D* pixels = texture->getTexture()) pixels->setAntiAliasTexParameters();
  // At -1 it is drawn below the button's art, so the frame lies over the picture. The button's
  // child list keeps the texture alive.
  shareButton->addChild(texture, -1);
  shareThumbnail = texture;
}

// Lays out the run's numbers on a loose node that has no parent. It is autoreleased, so the caller
// must draw it right away or add it to something. For a share the rows start lower and the badge
// is added.
CCNode* GameLayer::createResultPanel(bool forShare) {
  StageInfo* info = selectedStageInfo();
  CCNode* panel = CCNode::create();
  if (QZSprite* logo = QZSprite::create("result-logo")) {
    logo->setPosition(CCPoint(130, 410));
    panel->addChild(logo);
  }
  panelText(panel, std::to_string(distance) + "m", 40, CCPoint(370, 443), -5.0f, 1.4f);

  const std::string title = info ? info->getTitle() : std::string();
  // Other languages place the stage name differently around "in".
  const std::string stageLine = currentLanguage.id == kEnglishId ? formatTranslated("IN %s", {title}) : title;
  panelText(panel, stageLine, 32, CCPoint(370, challengeRun ? 368.0f : 383.0f), -5.0f, 0.7f);

  const int best = info ? info->getBestDistance() : 0;
  // Left out when this run equals or beats the stored best; without a stage, best is 0.
  if (best > distance)
    panelText(panel, formatTranslated("(best: %dm)", {best}), 32, CCPoint(370, challengeRun ? 308.0f : 338.0f), -5.0f,
              0.7f);

  struct Row {
    bool shown;
    std::string text;
    float scale;
    float rotation;
  };
  // In a challenge run just the booster row remains, and that one is shown even at 0. The cast
  // drops the fraction: a longestJump of 12.9 reads 12.
  const Row rows[] = {
      {true, formatTranslated("%dxBOOSTER", {boostersUsed}), 0.65f, -1.0f},
      {!challengeRun && longestJump != 0.0f, formatTranslated("JUMP %dm", {static_cast<int>(longestJump)}), 0.975f,
       0.0f},
      {!challengeRun && airTimeCount > 0, formatTranslated("%dxAIR TIME ", {airTimeCount}), 0.65f, -1.0f},
      {!challengeRun && flipCount > 0, formatTranslated("%dxFLIP ", {flipCount}), 0.65f, 1.25f},
      {!challengeRun && backFlipCount > 0, formatTranslated("%dxBACK FLIP ", {backFlipCount}), 0.65f, -0.25f},
      {!challengeRun && neckFlipCount > 0, formatTranslated("%dxNECK FLIP ", {neckFlipCount}), 0.65f, 1.0f},
  };
  float y = forShare ? 250.0f : 290.0f;
  for (const Row& row : rows) {
    // A hidden row leaves no gap, because y moves only after a drawn one. With all six rows a
    // shared picture runs from 250 down to 50.
    if (!row.shown) continue;
    // The anchor of 0.1 roughly aligns the rows on the left: x 50 lies a tenth of the text's width
    // in from its left edge.
    panelText(panel, row.text, 30, CCPoint(50, y), row.rotation, row.scale, CCPoint(0.1f, 0.5f));
    y -= 40.0f;
  }

  if (forShare) {
    if (QZSprite* badge = QZSprite::create("windows-store")) {
      badge->setPosition(CCPoint(390, 55));
      badge->setScale(1.1f);
      panel->addChild(badge);
    } else {
      CCLog("Result picture: store badge art missing");
    }
  }
  // 5/7 is the inverse of the 1.4 content scale set in createShareThumbnail, so the two cancel:
  // 512 * 5/7 * 1.4 = 512.
  panel->setScale(5.0f / 7.0f);
  return panel;
}

// Redraws the thumbnail with the world first and the panel over it. It can be called again and
// again, since each call clears the texture to black; without a target it does nothing.
void GameLayer::buildResultScreen(bool forShare) {
  if (!shareThumbnail) createShareThumbnail();
  if (!shareThumbnail) return;
  CCNode* panel = createResultPanel(forShare);
  shareThumbnail->beginWithClear(0.0f, 0.0f, 0.0f, 1.0f);
  if (contentLayer) {
    // The vehicle's surroundings, a little left of and below the camera.
    const CCPoint p = contentLayer->getPosition();
    const float cameraOffset = car ? car->getCameraOffsetX() : 0.0f;
    // The layer is moved just for this drawing. From (-300, 100) with a camera offset of 20 it
    // goes to (-330, 20).
    contentLayer->setPosition(CCPoint(p.x - 50.0f + cameraOffset, p.y - 80.0f));
    if (postProcess) {
      // The hidden world is seen only through the glow layer.
      postProcess->renderScene(contentLayer);
      postProcess->visit();
    } else {
      contentLayer->visit();
    }
    // Without this the live world would stay shifted, and the next call would move it further.
    contentLayer->setPosition(p);
  }
  panel->visit();
  shareThumbnail->end();
}

// Writes the picture to a file and hands it to shareResult. The thumbnail must already have been
// made by buildResultScreen; without one the press does nothing.
void GameLayer::onShareButton(CCObject*) {
  if (!shareThumbnail) return;
  saveRunProgress();
  playSound("audio/click.ogg");
  unlockAchievement(AchievementIds::SHARE_RESULT);

  // The file is written from the thumbnail's own texture, so the badge has to be drawn in before
  // saving and removed after it, even when saving failed.
  buildResultScreen(true);
  const bool saved = shareThumbnail->saveToFile(kShareFile, kCCImageFormatJPEG);
  // The on-screen thumbnail never keeps the badge.
  buildResultScreen(false);

  if (!saved) {
    CCMessageBox(Localization::translate("Unable to save result image. There might not be enough space available."),
                 Localization::translate("Unable to save image"));
    return;
  }
  StageInfo* info = selectedStageInfo();
  const std::string stageName = lowerCase(info ? info->getTitle() : std::string());
  const std::string title = formatTranslated("Veltrax: I reached %dm in %s", {distance, stageName});
  const std::string message = formatTranslated("I reached %dm in %s. Check out how far you go: %s",
                                               {distance, stageName, getStoreLink()});
  // saveToFile gets the bare name and cocos2d-x puts it in the writable path, so the full path is
  // joined here for the share.
  shareResult(CCFileUtils::sharedFileUtils()->getWriteablePath() + kShareFile, title, message);
}

// Pops the share button in once resultTime passes 0.4. sharePopTime grows by 8 per second, so the
// move takes 0.125 s. At 0.5, p is 0.25, the scale 0.35 (0.175 with HD art) and the rotation 27
// degrees; the end is scale 1.4 (or 0.7) at -3 degrees.
void GameLayer::updateSharePop(double dt) {
  if (resultTime <= 0.4f || !shareButton) return;
  const float p = std::pow(std::clamp(sharePopTime, 0.0f, 1.0f), 2.0f);
  shareButton->setScale(p * 1.4f * (useHDAssets() ? 0.5f : 1.0f));
  shareButton->setRotation((1.0f - p) * 40.0f - 3.0f);
  // Holds for the first step, while the time is still exactly 0, so the sound doesn't repeat on
  // later steps.
  if (sharePopTime == 0.0f) {
    playSound("audio/camera-shutter.ogg", 0.75f);
    shareButton->setVisible(true);
  }
  // Grows on past 1; the clamp above then holds the final pose.
  sharePopTime = static_cast<float>(sharePopTime + 8.0 * dt);
}
