/* Preloaded into the game by tools/measure-window: for every eglSwapBuffers
 * call, writes a line to the file VELTRAX_SWAP_TRACE names: the monotonic
 * time, the milliseconds a glFinish took just before the swap (the
 * rasteriser finishing the frame), the milliseconds inside eglSwapBuffers,
 * and the milliseconds spent in glReadPixels on the same thread since the
 * last swap (the read-back when frames go through shared memory). With the
 * frame finished first, the last two are what presenting it costs. The
 * game swaps once per frame whichever way it presents, so the lines count
 * the frames. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef unsigned (*SwapBuffers)(void*, void*);
typedef void (*ReadPixels)(int, int, int, int, unsigned, unsigned, void*);
typedef void (*Finish)(void);

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static __thread double readSeconds;

void glReadPixels(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels) {
  static ReadPixels real;
  if (!real) real = (ReadPixels)dlsym(RTLD_NEXT, "glReadPixels");
  const double start = now();
  real(x, y, width, height, format, type, pixels);
  readSeconds += now() - start;
}

unsigned eglSwapBuffers(void* display, void* surface) {
  static SwapBuffers real;
  static FILE* trace;
  static int opened;
  static Finish finish;
  if (!real) real = (SwapBuffers)dlsym(RTLD_NEXT, "eglSwapBuffers");
  if (!finish) finish = (Finish)dlsym(RTLD_DEFAULT, "glFinish");
  const double finishing = now();
  if (finish) finish();
  const double start = now();
  const unsigned result = real(display, surface);
  const double end = now();
  if (!opened) {
    const char* path = getenv("VELTRAX_SWAP_TRACE");
    trace = path && *path ? fopen(path, "a") : NULL;
    opened = 1;
  }
  if (trace) {
    fprintf(trace, "%.6f %.3f %.3f %.3f\n", end, 1000 * (start - finishing), 1000 * (end - start),
            1000 * readSeconds);
    fflush(trace);
  }
  readSeconds = 0;
  return result;
}
