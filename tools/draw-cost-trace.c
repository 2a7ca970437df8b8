/* Preloaded into a headless game (run_bench, veltrax-autoplay) to see what
 * each draw call of a frame costs the software rasteriser: every
 * glDrawElements / glDrawArrays is finished before and after, and timed
 * alone. Run it with LP_NUM_THREADS=0 so the rasteriser works on the
 * calling thread and the time is its whole cost.
 *
 * Every glFinish the game makes ends a frame. For the frame numbered
 * VELTRAX_DRAW_TRACE_FRAME (default 300) one line per draw goes to the file
 * VELTRAX_DRAW_TRACE names: milliseconds, blend on/off, the scissor box
 * (or "-"), the texture's name and size, the program, the framebuffer and
 * the element count (a clear: minus its mask). Over the frames from VELTRAX_DRAW_TRACE_FROM (default
 * 120) to that frame, the file ends with the mean per frame of the draws
 * (count and milliseconds) grouped by texture, program and blend.
 *
 *   cc -O2 -shared -fPIC -o /tmp/draw-cost-trace.so tools/draw-cost-trace.c -ldl
 *   LP_NUM_THREADS=0 VELTRAX_DRAW_TRACE=/tmp/draws.txt \
 *     LD_PRELOAD=/tmp/draw-cost-trace.so build/bin/veltrax-autoplay --stage 1 ...
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef void (*DrawElements)(unsigned, int, unsigned, const void*);
typedef void (*DrawArrays)(unsigned, int, int);
typedef void (*Clear)(unsigned);
typedef void (*Finish)(void);
typedef void (*TexImage2D)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
typedef void (*GetIntegerv)(unsigned, int*);
typedef unsigned char (*IsEnabled)(unsigned);

enum {
  kBlend = 0x0BE2,
  kScissorTest = 0x0C11,
  kScissorBox = 0x0C10,
  kTextureBinding2D = 0x8069,
  kCurrentProgram = 0x8B8D,
  kFramebufferBinding = 0x8CA6,
  kTexture2D = 0x0DE1
};

static Finish realFinish;
static GetIntegerv getIntegerv;
static IsEnabled isEnabled;

static void bindReal(void) {
  if (realFinish) return;
  realFinish = (Finish)dlsym(RTLD_NEXT, "glFinish");
  getIntegerv = (GetIntegerv)dlsym(RTLD_NEXT, "glGetIntegerv");
  isEnabled = (IsEnabled)dlsym(RTLD_NEXT, "glIsEnabled");
}

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

#define kMaxTextures 4096
static int textureWidth[kMaxTextures], textureHeight[kMaxTextures];

#define kMaxGroups 512
struct Group {
  int texture, program, blend, framebuffer;
  long draws;
  double seconds;
};
static struct Group groups[kMaxGroups];
static int groupCount;

static long frame;
static FILE* trace;
static int opened;

static long envLong(const char* name, long fallback) {
  const char* text = getenv(name);
  return text && *text ? atol(text) : fallback;
}

static FILE* traceFile(void) {
  if (!opened) {
    const char* path = getenv("VELTRAX_DRAW_TRACE");
    trace = path && *path ? fopen(path, "w") : NULL;
    opened = 1;
  }
  return trace;
}

static void note(double seconds, int count) {
  const long from = envLong("VELTRAX_DRAW_TRACE_FROM", 120), last = envLong("VELTRAX_DRAW_TRACE_FRAME", 300);
  if (frame < from || frame > last || !traceFile()) return;
  int texture = 0, program = 0, framebuffer = 0, box[4] = {0, 0, 0, 0};
  getIntegerv(kTextureBinding2D, &texture);
  getIntegerv(kCurrentProgram, &program);
  getIntegerv(kFramebufferBinding, &framebuffer);
  const int blend = isEnabled(kBlend), scissor = isEnabled(kScissorTest);
  if (scissor) getIntegerv(kScissorBox, box);
  if (frame == last) {
    const int known = texture >= 0 && texture < kMaxTextures;
    fprintf(trace, "%8.3f ms blend=%d box=", 1000 * seconds, blend);
    if (scissor) {
      fprintf(trace, "%d,%d %dx%d", box[0], box[1], box[2], box[3]);
    } else {
      fprintf(trace, "-");
    }
    fprintf(trace, " tex=%d(%dx%d) prog=%d fb=%d n=%d\n", texture, known ? textureWidth[texture] : 0,
            known ? textureHeight[texture] : 0, program, framebuffer, count);
  }
  int g = 0;
  while (g < groupCount && !(groups[g].texture == texture && groups[g].program == program &&
                             groups[g].blend == blend && groups[g].framebuffer == framebuffer)) {
    ++g;
  }
  if (g == groupCount) {
    if (groupCount == kMaxGroups) return;
    groups[g] = (struct Group){texture, program, blend, framebuffer, 0, 0.0};
    ++groupCount;
  }
  groups[g].draws++;
  groups[g].seconds += seconds;
}

static void summarise(void) {
  const long frames = envLong("VELTRAX_DRAW_TRACE_FRAME", 300) - envLong("VELTRAX_DRAW_TRACE_FROM", 120) + 1;
  if (!traceFile() || frames <= 0) return;
  double total = 0;
  long draws = 0;
  fprintf(trace, "\nmean per frame over %ld frames, by texture, program, blend:\n", frames);
  for (int g = 0; g < groupCount; ++g) {
    const struct Group* group = &groups[g];
    const int known = group->texture >= 0 && group->texture < kMaxTextures;
    fprintf(trace, "%8.3f ms %6.2f draws tex=%d(%dx%d) prog=%d blend=%d fb=%d\n",
            1000 * group->seconds / (double)frames, (double)group->draws / (double)frames, group->texture,
            known ? textureWidth[group->texture] : 0, known ? textureHeight[group->texture] : 0, group->program,
            group->blend, group->framebuffer);
    total += group->seconds;
    draws += group->draws;
  }
  fprintf(trace, "%8.3f ms %6.2f draws in all\n", 1000 * total / (double)frames, (double)draws / (double)frames);
  fflush(trace);
}

void glFinish(void) {
  bindReal();
  realFinish();
  if (++frame == envLong("VELTRAX_DRAW_TRACE_FRAME", 300) + 1) summarise();
}

void glDrawElements(unsigned mode, int count, unsigned type, const void* indices) {
  static DrawElements real;
  if (!real) real = (DrawElements)dlsym(RTLD_NEXT, "glDrawElements");
  bindReal();
  realFinish();
  const double start = now();
  real(mode, count, type, indices);
  realFinish();
  note(now() - start, count);
}

void glDrawArrays(unsigned mode, int first, int count) {
  static DrawArrays real;
  if (!real) real = (DrawArrays)dlsym(RTLD_NEXT, "glDrawArrays");
  bindReal();
  realFinish();
  const double start = now();
  real(mode, first, count);
  realFinish();
  note(now() - start, count);
}

void glClear(unsigned mask) {
  static Clear real;
  if (!real) real = (Clear)dlsym(RTLD_NEXT, "glClear");
  bindReal();
  realFinish();
  const double start = now();
  real(mask);
  realFinish();
  note(now() - start, -(int)mask);
}

void glTexImage2D(unsigned target, int level, int internalFormat, int width, int height, int border, unsigned format,
                  unsigned type, const void* pixels) {
  static TexImage2D real;
  if (!real) real = (TexImage2D)dlsym(RTLD_NEXT, "glTexImage2D");
  bindReal();
  if (target == kTexture2D && level == 0) {
    int texture = 0;
    getIntegerv(kTextureBinding2D, &texture);
    if (texture >= 0 && texture < kMaxTextures) {
      textureWidth[texture] = width;
      textureHeight[texture] = height;
    }
  }
  real(target, level, internalFormat, width, height, border, format, type, pixels);
}
