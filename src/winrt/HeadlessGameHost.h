#pragma once
// The game on an off-screen GL context of a fixed size, driven frame by
// frame: the host of automated runs. The thread that makes it plays both the
// UI thread and the game thread; each frame moves the game on by a fixed
// time, and only the frames asked for are drawn. Shares are recorded by the
// platform services, never shown. One per process: the engine and the game
// keep process-wide state.
#include <atomic>
#include <memory>
#include <vector>

#include "winrt/HostContract.h"

namespace cocos2d {
class Cocos2dRenderer;
class HeadlessGLContext;
}  // namespace cocos2d

class HeadlessGameHost final : public GameHost {
 public:
  struct Options {
    int width = 0;  // the surface in pixels
    int height = 0;
    double frameTime = 1.0 / 60.0;  // seconds of game time per frame
    // Configures the ad networks the host configuration names, as the
    // window's launch does.
    bool configureAds = false;
    // Frames drawn only where they changed (the surface keeps its pixels).
    bool drawOnlyDamage = false;
  };

  explicit HeadlessGameHost(Options options);
  ~HeadlessGameHost() override;
  HeadlessGameHost(const HeadlessGameHost&) = delete;
  HeadlessGameHost& operator=(const HeadlessGameHost&) = delete;

  bool open() override;
  bool pumpEvents() override;
  // Draws the next frame with the ad overlay over it and finishes it.
  bool presentFrame() override;
  void requestQuit() override { mQuit = true; }
  void close() override;

  // Moves the game on by one frame without drawing it.
  void skipFrame();
  // The game runs on the surface (open() got as far as starting it).
  bool isOpen() const { return mRenderer != nullptr; }
  // RGBA pixels of the frame presented last, row 0 at the bottom.
  std::vector<unsigned char> readPixels();
  // Draws the frame presented last again, whole, with the overlay, and
  // finishes it (checks of damage drawing compare the two).
  void redrawWhole();

 private:
  void runFrame(bool draw);
  void drawOverlayAndFinish();

  Options mOptions;
  std::unique_ptr<cocos2d::HeadlessGLContext> mContext;
  std::unique_ptr<cocos2d::Cocos2dRenderer> mRenderer;
  std::atomic<bool> mQuit{false};
};
