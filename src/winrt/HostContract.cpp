/*
 * Runs a host's life; a failed open skips the close() call.
 */
#include "winrt/HostContract.h"

#include <cstdio>

int runHost(GameHost& host) {
  if (!host.open()) {
    std::fprintf(stderr, "%s\n", host.error().c_str());
    return 1;
  }
  while (host.pumpEvents()) {
  }
  host.close();
  return 0;
}
