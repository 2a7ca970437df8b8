/* What a frame of engine-loop updates costs OpenAL on the calling thread:
 * two looping sources each given a new gain and pitch (four alSourcef),
 * sent one by one or deferred and sent together (AL_SOFT_deferred_updates),
 * with the context current for the process or for the thread alone
 * (ALC_EXT_thread_local_context). The four ways run alternately, many
 * rounds, on the library's null output; the thread's CPU time per frame is
 * printed as the median and the lowest of the rounds.
 *
 *   cc -O2 -o /tmp/openal-call-cost tools/openal-call-cost.c -lopenal
 *   ALSOFT_DRIVERS=null /tmp/openal-call-cost [rounds] [frames per round]
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kWays = 4, kSources = 32, kMaxRounds = 400 };

static double threadSeconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

static int byValue(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? atoi(argv[1]) : 40;
  const int frames = argc > 2 ? atoi(argv[2]) : 20000;
  if (rounds < 1 || rounds > kMaxRounds || frames < 1) return 2;
  ALCdevice* device = alcOpenDevice(NULL);
  if (!device) {
    fprintf(stderr, "no OpenAL device (try ALSOFT_DRIVERS=null)\n");
    return 1;
  }
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};  /* as the game makes it */
  ALCcontext* context = alcCreateContext(device, attributes);
  alcMakeContextCurrent(context);
  LPALDEFERUPDATESSOFT deferUpdates = (LPALDEFERUPDATESSOFT)alGetProcAddress("alDeferUpdatesSOFT");
  LPALPROCESSUPDATESSOFT processUpdates = (LPALPROCESSUPDATESSOFT)alGetProcAddress("alProcessUpdatesSOFT");
  PFNALCSETTHREADCONTEXTPROC setThreadContext =
      (PFNALCSETTHREADCONTEXTPROC)alcGetProcAddress(NULL, "alcSetThreadContext");
  if (!deferUpdates || !processUpdates || !setThreadContext) {
    fprintf(stderr, "this OpenAL lacks deferred updates or thread contexts\n");
    return 1;
  }

  static short pcm[44100];
  for (int i = 0; i < 44100; ++i) pcm[i] = (short)(8000.0 * sin(i * 0.0157));
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm, sizeof pcm, 44100);
  ALuint sources[kSources];
  alGenSources(kSources, sources);
  for (int i = 0; i < kSources; ++i) {
    alSourcei(sources[i], AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(sources[i], AL_ROLLOFF_FACTOR, 0.0f);
  }
  for (int i = 0; i < 2; ++i) {  /* the engine and turbo loops */
    alSourcei(sources[i], AL_BUFFER, (ALint)buffer);
    alSourcei(sources[i], AL_LOOPING, AL_TRUE);
    alSourcef(sources[i], AL_GAIN, 0.0f);
    alSourcePlay(sources[i]);
  }

  static double perFrame[kWays][kMaxRounds];
  for (int round = 0; round < rounds; ++round) {
    for (int way = 0; way < kWays; ++way) {
      const int deferred = way & 1, threadOwn = way & 2;
      setThreadContext(threadOwn ? context : NULL);
      const double start = threadSeconds();
      for (int f = 0; f < frames; ++f) {
        const float v = 0.1f + 0.0001f * (float)(f % 1000);
        if (deferred) deferUpdates();
        alSourcef(sources[0], AL_GAIN, v);
        alSourcef(sources[0], AL_PITCH, 1.0f + v);
        alSourcef(sources[1], AL_GAIN, 0.5f * v);
        alSourcef(sources[1], AL_PITCH, 0.5f + v);
        if (deferred) processUpdates();
      }
      perFrame[way][round] = (threadSeconds() - start) / frames * 1e9;
    }
  }
  setThreadContext(NULL);
  static const char* const names[kWays] = {"process context, one by one", "process context, deferred",
                                           "thread context, one by one", "thread context, deferred"};
  for (int way = 0; way < kWays; ++way) {
    qsort(perFrame[way], (size_t)rounds, sizeof(double), byValue);
    printf("%-28s median %6.1f ns  lowest %6.1f ns a frame of four\n", names[way], perFrame[way][rounds / 2],
           perFrame[way][0]);
  }
  alDeleteSources(kSources, sources);
  alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(NULL);
  alcDestroyContext(context);
  alcCloseDevice(device);
  return 0;
}
