/*
 * Puts a question with one to three commands and delivers the chosen index asynchronously. A
 * request goes to the installed presenter or, if there is none, is answered at once from a queue
 * of scripted indexes, first in, first out. The presenter, the queue and the record of valid
 * requests share one state under one mutex.
 */
#include "platform/MessageDialog.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {
namespace {

struct DialogState {
  std::mutex mutex;
  MessageDialogPresenter presenter;
  std::deque<int> answers;
  std::vector<MessageDialogRequest> shown;
};

DialogState& state() {
  static DialogState instance;
  return instance;
}

}  // namespace

Async<int> showMessageDialog(const std::string& title, const std::string& content, std::vector<std::string> commands,
                             int defaultIndex, int cancelIndex) {
  AsyncSource<int> source;
  const int count = static_cast<int>(commands.size());
  if (count < 1 || count > 3 || defaultIndex < 0 || defaultIndex >= count || cancelIndex < 0 || cancelIndex >= count) {
    source.fail(PlatformError(ErrorCode::InvalidArgument, "a message dialog takes one to three commands"));
    return source.async();
  }
  MessageDialogRequest request{title, content, std::move(commands), defaultIndex, cancelIndex};
  MessageDialogPresenter presenter;
  std::optional<int> scripted;
  {
    std::lock_guard lock(state().mutex);
    state().shown.push_back(request);
    // Copied so that the call below runs without the mutex, which is not recursive: a presenter
    // may itself call shownMessageDialogs or the setters.
    presenter = state().presenter;
    if (!presenter) {
      // With no queued answer the dialog counts as cancelled.
      scripted = cancelIndex;
      if (!state().answers.empty()) {
        scripted = state().answers.front();
        state().answers.pop_front();
      }
    }
  }
  // With two commands and cancelIndex 1, an index of 0 stays 0, while -1 or 2 becomes 1.
  const auto clamp = [count, cancelIndex](int index) { return index >= 0 && index < count ? index : cancelIndex; };
  if (!presenter) {
    source.complete(clamp(*scripted));
    return source.async();
  }
  auto answered = std::make_shared<std::atomic<bool>>(false);
  presenter(request, [source, answered, clamp](int index) {
    // exchange returns the previous value, so only the first answer completes the source, even if
    // two threads answer together.
    if (answered->exchange(true)) return;
    source.complete(clamp(index));
  });
  return source.async();
}

void setMessageDialogPresenter(MessageDialogPresenter presenter) {
  std::lock_guard lock(state().mutex);
  state().presenter = std::move(presenter);
}

void queueMessageDialogAnswer(int index) {
  std::lock_guard lock(state().mutex);
  state().answers.push_back(index);
}

void clearMessageDialogAnswers() {
  std::lock_guard lock(state().mutex);
  state().answers.clear();
}

std::vector<MessageDialogRequest> shownMessageDialogs() {
  std::lock_guard lock(state().mutex);
  return state().shown;
}

void clearShownMessageDialogs() {
  std::lock_guard lock(state().mutex);
  state().shown.clear();
}

}  // namespace platform
