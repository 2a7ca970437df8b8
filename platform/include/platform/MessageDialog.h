#pragma once
// The Linux stand-in for the system's message dialog with commands. The game
// registers a presenter that draws the dialog in its own window; without one
// (headless runs, tests) a queue of scripted answers answers, and an empty
// queue answers the cancel command.
#include <functional>
#include <string>
#include <vector>

#include "platform/Async.h"

namespace platform {

struct MessageDialogRequest {
  std::string title;
  std::string content;
  std::vector<std::string> commands;  // one to three labels
  int defaultIndex = 0;
  int cancelIndex = 0;  // Back and Escape answer this one
};

// answer(index) may be called from any thread, once; an index outside the
// commands counts as the cancel index.
using MessageDialogPresenter = std::function<void(const MessageDialogRequest& request, std::function<void(int)> answer)>;

// Completes with the index of the chosen command. InvalidArgument for no
// commands, more than three, or indexes outside them.
Async<int> showMessageDialog(const std::string& title, const std::string& content, std::vector<std::string> commands,
                             int defaultIndex, int cancelIndex);

void setMessageDialogPresenter(MessageDialogPresenter presenter);

// Headless answers, oldest first; also the test API.
void queueMessageDialogAnswer(int index);
void clearMessageDialogAnswers();
// Every dialog asked for since the last clear (tests).
std::vector<MessageDialogRequest> shownMessageDialogs();
void clearShownMessageDialogs();

}  // namespace platform
