#include "audio/EffectVoices.h"

#include <AL/al.h>

namespace CocosDenshion::audio {

EffectVoices::EffectVoices(int count) {
  alGetError();
  for (int i = 0; i < count; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;  // fewer voices than asked is still usable
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    Voice voice;
    voice.source = source;
    m_voices.push_back(voice);
  }
}

EffectVoices::~EffectVoices() {
  for (Voice& voice : m_voices) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    alDeleteSources(1, &voice.source);
  }
}

bool EffectVoices::isBusy(Voice& voice) {
  if (voice.id == 0) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING || state == AL_PAUSED) return true;
  voice.id = 0;  // finished on its own
  voice.heldByPauseAll = false;
  return false;
}

EffectVoices::Voice* EffectVoices::find(unsigned int id) {
  if (id == 0) return nullptr;
  for (Voice& voice : m_voices) {
    if (voice.id == id) return isBusy(voice) ? &voice : nullptr;
  }
  return nullptr;
}

EffectVoices::Voice* EffectVoices::pickVoice() {
  Voice* oldestOneShot = nullptr;
  for (Voice& voice : m_voices) {
    // A loop holds its voice until stopped (see adjustable): not asked.
    if (voice.id != 0 && voice.loop) continue;
    if (!isBusy(voice)) return &voice;
    if (!voice.loop && (!oldestOneShot || voice.startOrder < oldestOneShot->startOrder)) {
      oldestOneShot = &voice;
    }
  }
  return oldestOneShot;
}

EffectVoices::PlayOutcome EffectVoices::play(unsigned int id, unsigned int buffer, bool loop,
                                             float volume, float rate) {
  Voice* voice = pickVoice();
  if (!voice) return PlayOutcome::EveryVoiceLoops;
  // Only a one-shot given way to still plays: a free voice has stopped already.
  if (voice->id != 0) alSourceStop(voice->source);
  alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(voice->source, AL_GAIN, volume);
  alSourcef(voice->source, AL_PITCH, rate);
  alSourcePlay(voice->source);
  voice->gain = volume;
  voice->pitch = rate;
  voice->id = id;
  voice->loop = loop;
  voice->heldByPauseAll = false;
  voice->startOrder = ++m_starts;
  return PlayOutcome::Played;
}

void EffectVoices::stop(unsigned int id) {
  if (Voice* voice = find(id)) {
    alSourceStop(voice->source);
    voice->id = 0;
    voice->heldByPauseAll = false;
  }
}

// A looping engine sound is given its level and rate every step, mostly
// unchanged: the same value again is left out (it would change nothing, and
// each OpenAL call takes the context's lock). A voice that finished on its
// own is freed by the next call that asks its state, as before.
EffectVoices::Voice* EffectVoices::holding(unsigned int id) {
  if (id == 0) return nullptr;
  for (Voice& voice : m_voices) {
    if (voice.id == id) return &voice;
  }
  return nullptr;
}

// A loop plays (or waits paused) until it is stopped, which frees its voice
// here: its state is not asked for, a call that takes the context's lock
// too. A one-shot may have ended by itself and is asked.
bool EffectVoices::adjustable(Voice& voice) { return voice.loop || isBusy(voice); }

void EffectVoices::sendGain(Voice& voice, float volume) {
  if (voice.gain == volume) return;
  alSourcef(voice.source, AL_GAIN, volume);
  voice.gain = volume;
}

void EffectVoices::sendPitch(Voice& voice, float rate) {
  if (voice.pitch == rate) return;
  alSourcef(voice.source, AL_PITCH, rate);
  voice.pitch = rate;
}

void EffectVoices::setVolume(unsigned int id, float volume) {
  Voice* voice = holding(id);
  if (!voice || voice->gain == volume || !adjustable(*voice)) return;
  sendGain(*voice, volume);
}

void EffectVoices::setRate(unsigned int id, float rate) {
  Voice* voice = holding(id);
  if (!voice || voice->pitch == rate || !adjustable(*voice)) return;
  sendPitch(*voice, rate);
}

void EffectVoices::setVolumeAndRate(unsigned int id, float volume, float rate) {
  Voice* voice = holding(id);
  if (!voice || (voice->gain == volume && voice->pitch == rate) || !adjustable(*voice)) return;
  sendGain(*voice, volume);
  sendPitch(*voice, rate);
}

void EffectVoices::pauseAll() {
  for (Voice& voice : m_voices) {
    if (!isBusy(voice)) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) continue;  // paused already: not ours to resume
    alSourcePause(voice.source);
    voice.heldByPauseAll = true;
  }
}

void EffectVoices::resumeAll() {
  for (Voice& voice : m_voices) {
    if (!voice.heldByPauseAll) continue;
    voice.heldByPauseAll = false;
    if (isBusy(voice)) alSourcePlay(voice.source);
  }
}

void EffectVoices::stopAll() {
  for (Voice& voice : m_voices) {
    alSourceStop(voice.source);
    voice.id = 0;
    voice.heldByPauseAll = false;
  }
}

bool EffectVoices::isActive(unsigned int id) { return find(id) != nullptr; }

int EffectVoices::activeCount() {
  int count = 0;
  for (Voice& voice : m_voices) count += isBusy(voice) ? 1 : 0;
  return count;
}

EffectSourceValues EffectVoices::sourceValues(unsigned int id) {
  EffectSourceValues values;
  Voice* voice = holding(id);
  if (!voice) return values;
  values.held = true;
  alGetSourcef(voice->source, AL_GAIN, &values.gain);
  alGetSourcef(voice->source, AL_PITCH, &values.pitch);
  return values;
}

}  // namespace CocosDenshion::audio
