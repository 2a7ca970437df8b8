#pragma once
// A window's picture in memory shared with the X server (MIT-SHM): a frame's
// pixels are written into it and the server copies them into the window,
// so no frame travels through the socket. It has an X connection of its own:
// its errors and events never reach Xlib's handlers, SDL's event queue or
// the EGL driver, and a server that goes away only makes put() fail.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

struct xcb_connection_t;

namespace cocos2d {

class SharedWindowImage {
 public:
  // Empty, with the reason, when the server cannot show our memory in that
  // window: no MIT-SHM, another machine, a refused segment, or a window
  // whose pixels are not 32 bits of B, G, R, unused in memory (LSB first).
  static std::unique_ptr<SharedWindowImage> open(const char* displayName, unsigned long window,
                                                 std::string& reason);

  SharedWindowImage(const SharedWindowImage&) = delete;
  SharedWindowImage& operator=(const SharedWindowImage&) = delete;
  ~SharedWindowImage();

  // The window's size as the server last told it (read without waiting).
  std::pair<int, int> windowSize();

  // Waits until the server has copied the last put out of the memory and
  // sizes the memory for a frame of this size. False when the connection
  // failed or the server reported an error.
  bool prepare(int width, int height);
  // The frame's pixels after prepare(): rows top first, width * 4 bytes each.
  std::uint8_t* pixels() const { return mPixels; }
  int width() const { return mWidth; }
  int height() const { return mHeight; }
  // Shows the frame in the window's top-left corner (the server copies it
  // later; prepare() waits for that). False when the connection failed.
  bool put();
  // Shows rows [topRow, topRow + rows) only (top first); the window keeps
  // the rest of what the last puts showed.
  bool putRows(int topRow, int rows);
  // The memory does not hold the window's whole last picture yet (just
  // made or remade), so the next frame must be written and put whole.
  bool needsWholeFrame() const { return mFresh; }
  // The server asked for parts of the window again (it was uncovered):
  // the memory holds the picture, put it whole. Cleared by the put.
  bool exposed() const { return mExposed; }

 private:
  SharedWindowImage() = default;
  bool attach(int width, int height);
  void detach();
  // Handles what the server has sent; with wait, blocks until the last put
  // is done. False on an error or a broken connection.
  bool readEvents(bool wait);

  xcb_connection_t* mConnection = nullptr;
  std::uint32_t mWindow = 0;
  std::uint32_t mContext = 0;  // the graphics context the puts use
  std::uint8_t mDepth = 0;
  std::uint8_t mCompletionEvent = 0;
  std::uint32_t mSegment = 0;  // the server's name for the memory; 0 without
  std::uint8_t* mPixels = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mWindowWidth = 0;
  int mWindowHeight = 0;
  bool mPutPending = false;
  bool mFresh = true;
  bool mExposed = false;
  bool mFailed = false;
};

}  // namespace cocos2d
