/* Preloaded into the game by tools/measure-window: writes the monotonic time
 * of every eglSwapBuffers call to the file VELTRAX_SWAP_TRACE names, one a
 * line. The game calls eglSwapBuffers once per frame on either way of
 * presenting, so the lines count the frames shown. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef unsigned (*SwapBuffers)(void*, void*);

unsigned eglSwapBuffers(void* display, void* surface) {
  static SwapBuffers real;
  static FILE* trace;
  static int opened;
  if (!real) real = (SwapBuffers)dlsym(RTLD_NEXT, "eglSwapBuffers");
  const unsigned result = real(display, surface);
  if (!opened) {
    const char* path = getenv("VELTRAX_SWAP_TRACE");
    trace = path && *path ? fopen(path, "a") : NULL;
    opened = 1;
  }
  if (trace) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    fprintf(trace, "%.6f\n", (double)now.tv_sec + (double)now.tv_nsec * 1e-9);
    fflush(trace);
  }
  return result;
}
