#include "winrt/WindowsTools.h"

void WindowsTools::askForReview() {
  // The platform decides whether to ask; this host has no review dialog.
  ++mReviewRequests;
}
