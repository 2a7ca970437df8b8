/*
 * Shows frames in an X window through a memory segment that this process writes and the X server
 * reads, over a connection of its own. The order for a frame is prepare, write the pixels, then
 * put or putRows. A put leaves mPutPending set until readEvents meets the server's completion
 * event, and the next prepare waits for that before the memory is written again. Errors after
 * opening set mFailed, which nothing here clears, so later calls refuse to work.
 */
#include "winrt/SharedWindowImage.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace cocos2d {

namespace {

// XCB hands out replies and events as malloc memory that the caller must free, so a plain delete
// would be wrong.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// The visual and depth a frame of B, G, R, unused bytes lands in unchanged.
bool takesBgrxBytes(const xcb_setup_t* setup, xcb_visualid_t visualId, std::uint8_t depth) {
  // In this byte order a pixel value of 0x00RRGGBB lies in memory as BB GG RR 00, which together
  // with the masks checked below gives the wanted layout.
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool wordPixels = false;
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
    if (formats.data->depth == depth) {
      // With 32 bits per pixel and rows padded to 32 bits there are no gaps between rows, so a row
      // is exactly width * 4 bytes, as attach assumes.
      wordPixels = formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
    }
  }
  if (!wordPixels) return false;
  for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
      for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
        const xcb_visualtype_t* visual = visuals.data;
        if (visual->visual_id != visualId) continue;
        return visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visual->red_mask == 0xff0000 &&
               visual->green_mask == 0x00ff00 && visual->blue_mask == 0x0000ff;
      }
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<SharedWindowImage> SharedWindowImage::open(const char* displayName, unsigned long window,
                                                           std::string& reason) {
  // Owned from the start, so each early return below runs the destructor, which undoes whatever
  // has been set up by then.
  std::unique_ptr<SharedWindowImage> image(new SharedWindowImage());
  xcb_connection_t* connection = xcb_connect(displayName, nullptr);
  image->mConnection = connection;
  // xcb_connect does not return null on failure; the connection object carries the error and still
  // has to be disconnected.
  if (xcb_connection_has_error(connection)) {
    reason = "no connection to the X server";
    return nullptr;
  }
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
  if (!shm || !shm->present) {
    reason = "the X server has no MIT-SHM";
    return nullptr;
  }
  // The server assigns an extension's event numbers at run time, so the code to compare with is an
  // offset from its first event.
  image->mCompletionEvent = static_cast<std::uint8_t>(shm->first_event + XCB_SHM_COMPLETION);
  image->mWindow = static_cast<std::uint32_t>(window);
  // Both questions are sent before either answer is read, which costs one round trip instead of
  // two.
  const auto geometryAsked = xcb_get_geometry(connection, image->mWindow);
  const auto attributesAsked = xcb_get_window_attributes(connection, image->mWindow);
  Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryAsked, nullptr));
  Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, attributesAsked, nullptr));
  if (!geometry || !attributes) {
    reason = "the window cannot be read";
    return nullptr;
  }
  if (!takesBgrxBytes(xcb_get_setup(connection), attributes->visual, geometry->depth)) {
    reason = "the window's pixels are not 32-bit BGRx";
    return nullptr;
  }
  image->mDepth = geometry->depth;
  image->mWindowWidth = geometry->width;
  image->mWindowHeight = geometry->height;
  // Size changes arrive as events, so a frame never waits on a question.
  // Uncovered parts are drawn again from the memory (a still screen puts
  // nothing by itself).
  const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;
  xcb_change_window_attributes(connection, image->mWindow, XCB_CW_EVENT_MASK, &events);
  image->mContext = xcb_generate_id(connection);
  const std::uint32_t noExposures = 0;
  xcb_create_gc(connection, image->mContext, image->mWindow, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  if (!image->attach(image->mWindowWidth, image->mWindowHeight)) {
    reason = "the X server cannot attach our shared memory";
    return nullptr;
  }
  return image;
}

SharedWindowImage::~SharedWindowImage() {
  if (!mConnection) return;
  // The server keeps its own mapping until it has detached: no need to wait
  // for a copy in flight.
  detach();
  if (mContext) xcb_free_gc(mConnection, mContext);
  xcb_disconnect(mConnection);
}

bool SharedWindowImage::attach(int width, int height) {
  // The system refuses a segment of zero bytes, so an empty size becomes one pixel.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  // Widened before multiplying so that a large size does not overflow int. A 1920 x 1080 frame
  // takes 8294400 bytes.
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  const std::uint32_t segment = xcb_generate_id(mConnection);
  // The checked form waits for the server's verdict, so the server has its mapping, a read-only
  // one, before the segment is marked for removal. Marking it earlier could make the attach fail.
  Reply<xcb_generic_error_t> refused(
      xcb_request_check(mConnection, xcb_shm_attach_checked(mConnection, segment, static_cast<std::uint32_t>(id), 1)));
  // Marked for removal now: the system frees it once both sides have let
  // go, however the process ends.
  shmctl(id, IPC_RMID, nullptr);
  // A broken connection may yield no error reply, so it is tested separately.
  if (refused || xcb_connection_has_error(mConnection)) {
    shmdt(address);
    return false;
  }
  // The fields are set only once both sides are attached, so after a failure detach finds nothing
  // to undo.
  mSegment = segment;
  mFresh = true;
  mPixels = static_cast<std::uint8_t*>(address);
  mWidth = width;
  mHeight = height;
  return true;
}

// Clears what it lets go of, so a second call does nothing. prepare relies on this when the attach
// after it fails and the destructor detaches again.
void SharedWindowImage::detach() {
  if (mSegment) xcb_shm_detach(mConnection, mSegment);
  if (mPixels) shmdt(mPixels);
  mSegment = 0;
  mPixels = nullptr;
  mWidth = 0;
  mHeight = 0;
}

bool SharedWindowImage::readEvents(bool wait) {
  while (!mFailed) {
    // Blocks only while a copy is outstanding, since otherwise no event need ever come. Once the
    // completion has cleared mPutPending, the loop polls until the queue is empty.
    xcb_generic_event_t* next =
        wait && mPutPending ? xcb_wait_for_event(mConnection) : xcb_poll_for_event(mConnection);
    if (!next) {
      // No event is the normal result of polling an empty queue; only a connection error makes it
      // a failure.
      if (xcb_connection_has_error(mConnection)) mFailed = true;
      break;
    }
    Reply<xcb_generic_event_t> event(next);
    // The top bit only marks events sent by another client and is masked off. Type 0 is an error
    // report, not an event.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == 0) {
      // Only our own requests can fail here: the window or the segment is gone.
      mFailed = true;
    } else if (type == XCB_CONFIGURE_NOTIFY) {
      const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event.get());
      if (configure->window == mWindow) {
        mWindowWidth = configure->width;
        mWindowHeight = configure->height;
      }
    } else if (type == XCB_EXPOSE) {
      mExposed = true;
    } else if (type == mCompletionEvent) {
      mPutPending = false;
    }
  }
  return !mFailed;
}

std::pair<int, int> SharedWindowImage::windowSize() {
  readEvents(false);
  return {mWindowWidth, mWindowHeight};
}

bool SharedWindowImage::prepare(int width, int height) {
  // The server may still be reading the last frame from this memory, and writing now could mix two
  // frames on the screen.
  if (mPutPending && !readEvents(true)) return false;
  if (mFailed) return false;
  // A new size means a new segment, so an address of the pixels taken before this call may no
  // longer be valid.
  if (width != mWidth || height != mHeight) {
    detach();
    if (!attach(width, height)) mFailed = true;
  }
  return !mFailed;
}

// Only a successful put of the whole image clears the fresh and exposed marks; a partial putRows
// leaves them set.
bool SharedWindowImage::put() {
  if (!putRows(0, mHeight)) return false;
  mFresh = false;
  mExposed = false;
  return true;
}

bool SharedWindowImage::putRows(int topRow, int rows) {
  if (mFailed || !mPixels) return false;
  // Clips the range to the image: rows -3 to 6 become 0 to 6, and 10 rows from 95 in a height of
  // 100 become 5. An empty range succeeds without a request, so no completion is awaited for it.
  if (topRow < 0) {
    rows += topRow;
    topRow = 0;
  }
  if (rows > mHeight - topRow) rows = mHeight - topRow;
  if (rows <= 0) return true;
  const auto top = static_cast<std::int16_t>(topRow);
  // The full width and height describe the segment's layout, while only the chosen rows are
  // copied, to the same height in the window. The 1 before the segment asks for the completion
  // event, without which prepare would wait forever.
  xcb_shm_put_image(mConnection, mWindow, mContext, static_cast<std::uint16_t>(mWidth),
                    static_cast<std::uint16_t>(mHeight), 0, static_cast<std::uint16_t>(topRow),
                    static_cast<std::uint16_t>(mWidth), static_cast<std::uint16_t>(rows), 0, top, mDepth,
                    XCB_IMAGE_FORMAT_Z_PIXMAP, 1, mSegment, 0);
  mPutPending = true;
  // XCB buffers requests, so without the flush the frame could stay unsent.
  if (xcb_flush(mConnection) <= 0) mFailed = true;
  return !mFailed;
}

}  // namespace cocos2d
