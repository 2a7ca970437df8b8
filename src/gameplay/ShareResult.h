#pragma once
// Sharing a picture with a title and a message. The request is handed to
// the desktop's share on the UI thread; the host installs that share. With
// none installed (or headless) the request is only logged.
#include <functional>
#include <string>

struct ShareRequest {
  std::string imagePath;  // UTF-8, absolute
  std::string title;
  std::string text;
};

using ShareHandler = std::function<void(const ShareRequest& request)>;

// Any thread: posts the request to the UI thread.
void shareResult(const std::string& imagePath, const std::string& title, const std::string& text);

// Installs the share the UI thread calls; an empty handler restores logging.
void setShareHandler(ShareHandler handler);
