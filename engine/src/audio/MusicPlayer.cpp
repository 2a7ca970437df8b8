/*
 * Streams one music track at a time: play() opens or rewinds a decoder and fills the queue, then
 * repeated feed() calls take back played buffers and queue freshly decoded chunks. Buffers
 * circulate between m_freeBuffers and the source's queue until halt() frees them all together.
 * feed() drops the engine lock while it decodes, so it compares m_generation before and after to
 * learn whether its chunks still belong to the current queue.
 */
#include "audio/MusicPlayer.h"

#include <AL/al.h>

#include <utility>

#include "audio/OggDecoder.h"
#include "base/CCCommon.h"

namespace CocosDenshion::audio {

MusicPlayer::MusicPlayer(std::mutex& engineLock) : m_engineLock(engineLock) {
  // Clears any error left by earlier OpenAL calls, so the check below answers for these two calls
  // alone.
  alGetError();
  alGenSources(1, &m_source);
  alGenBuffers(kQueuedBuffers, m_buffers.data());
  if (alGetError() != AL_NO_ERROR) {
    cocos2d::CCLog("Music cannot get an OpenAL source; music stays silent");
    // The source may exist even though the buffers failed. It is given back so that m_source == 0
    // alone marks a player without sound.
    if (m_source != 0 && alIsSource(m_source)) alDeleteSources(1, &m_source);
    m_source = 0;
    m_buffers.fill(0);
    return;
  }
  alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcei(m_source, AL_LOOPING, AL_FALSE);  // loops happen inside the stream
  alSourcef(m_source, AL_GAIN, m_volume);
  m_freeBuffers.assign(m_buffers.begin(), m_buffers.end());
}

MusicPlayer::~MusicPlayer() {
  if (m_source == 0) return;
  // OpenAL refuses to delete a buffer that is still attached to a source, so the queue is detached
  // first.
  halt();
  alDeleteSources(1, &m_source);
  alDeleteBuffers(kQueuedBuffers, m_buffers.data());
}

// Detaching the queue with AL_BUFFER 0 is allowed only on a source that is not playing, hence the
// stop before it. The free list is then rebuilt whole, and the new generation makes a feed caught
// in mid-decode discard its chunks.
void MusicPlayer::halt() {
  alSourceStop(m_source);
  alSourcei(m_source, AL_BUFFER, 0);
  m_freeBuffers.assign(m_buffers.begin(), m_buffers.end());
  ++m_generation;
}

void MusicPlayer::play(const std::string& fullPath, bool loop) {
  if (m_source == 0) return;
  halt();
  m_state = MusicState::Stopped;

  // A track stopped without releasing its data starts again from its start.
  std::shared_ptr<Track> track;
  if (m_track && m_track->path == fullPath) {
    std::lock_guard<std::mutex> decode(m_track->decodeLock);
    if (m_track->stream->rewind()) track = m_track;
  }
  // A feed in mid-decode holds its own reference, so the old track lives until that feed is done.
  m_track.reset();
  if (!track) {
    std::string error;
    std::unique_ptr<OggStream> stream = OggStream::open(fullPath, error);
    if (!stream) {
      cocos2d::CCLog("Music \"%s\" cannot be played: %s", fullPath.c_str(), error.c_str());
      return;
    }
    track = std::make_shared<Track>();
    track->path = fullPath;
    track->channels = stream->channels();
    track->sampleRate = stream->sampleRate();
    track->format = track->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    track->stream = std::move(stream);
  }
  // A reused track may have played to its end; with the flag still set, the loop below would queue
  // nothing.
  track->ended = false;

  // Fill the whole queue now so the music starts at once.
  {
    std::lock_guard<std::mutex> decode(track->decodeLock);
    track->loop = loop;  // the decoder reads it
    // A short track leaves buffers free: at 44100 Hz, 26460 frames give chunks of 11025, 11025 and
    // 4410, and the short third one ends the loop.
    while (!m_freeBuffers.empty() && !track->ended) {
      auto [chunk, last] = decodeChunk(*track);
      if (!chunk.empty()) queue(*track, chunk);
      track->ended = last;
    }
  }
  m_track = std::move(track);
  if (queuedCount() == 0) {
    cocos2d::CCLog("Music \"%s\" holds no sound", fullPath.c_str());
    return;
  }
  alSourcef(m_source, AL_GAIN, m_volume);
  alSourcePlay(m_source);
  m_state = MusicState::Playing;
}

void MusicPlayer::stop(bool releaseData) {
  if (m_source == 0) return;
  // Every path to Stopped has already emptied the queue, so there is nothing to halt again.
  if (m_state != MusicState::Stopped) halt();
  m_state = MusicState::Stopped;
  // The decoder closes as soon as a feed still using it lets go.
  if (releaseData) m_track.reset();
}

void MusicPlayer::pause() {
  if (m_state != MusicState::Playing) return;
  alSourcePause(m_source);
  m_state = MusicState::Paused;
}

void MusicPlayer::resume() {
  if (m_state != MusicState::Paused) return;
  alSourcePlay(m_source);
  m_state = MusicState::Playing;
}

void MusicPlayer::setVolume(float volume) {
  m_volume = volume;
  if (m_source != 0) alSourcef(m_source, AL_GAIN, volume);
}

// Needs decodeLock held. At 44100 Hz stereo it asks for 11025 frames, or 22050 samples. A short
// read marks the end, and the chunk is cut to what arrived, which may be nothing.
std::pair<MusicPlayer::Chunk, bool> MusicPlayer::decodeChunk(Track& track) {
  const auto frames = static_cast<std::size_t>(track.sampleRate / kBuffersPerSecond);
  Chunk chunk(frames * static_cast<std::size_t>(track.channels));
  const std::size_t got = track.stream->read(chunk.data(), frames, track.loop);
  chunk.resize(got * static_cast<std::size_t>(track.channels));
  return {std::move(chunk), got < frames};
}

void MusicPlayer::reclaimProcessed() {
  ALint processed = 0;
  alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(m_source, 1, &buffer);
    m_freeBuffers.push_back(buffer);
  }
}

int MusicPlayer::queuedCount() const {
  ALint queued = 0;
  alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
  return queued;
}

// Needs a free buffer, which both callers check for. alBufferData copies the samples, so the chunk
// may be dropped afterwards.
void MusicPlayer::queue(Track& track, const Chunk& chunk) {
  const ALuint buffer = m_freeBuffers.back();
  m_freeBuffers.pop_back();
  alBufferData(buffer, track.format, chunk.data(),
               static_cast<ALsizei>(chunk.size() * sizeof(std::int16_t)), track.sampleRate);
  alSourceQueueBuffers(m_source, 1, &buffer);
}

// A source that runs out of buffers stops by itself while m_state still says Playing, so OpenAL
// has to be asked for the real state.
void MusicPlayer::restartAfterUnderrun() {
  if (m_state != MusicState::Playing || queuedCount() == 0) return;
  ALint state = AL_STOPPED;
  alGetSourcei(m_source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(m_source);
}

bool MusicPlayer::feed() {
  std::lock_guard<std::mutex> feeding(m_feedLock);
  std::shared_ptr<Track> track;
  std::uint64_t generation = 0;
  std::size_t wanted = 0;
  {
    std::lock_guard<std::mutex> lock(m_engineLock);
    if (m_source == 0 || !m_track || m_state != MusicState::Playing) return false;
    reclaimProcessed();
    if (m_track->ended) {
      // A track that does not loop is over once its last buffer has played.
      if (queuedCount() == 0) {
        halt();
        m_state = MusicState::Stopped;
        return false;
      }
      restartAfterUnderrun();
      return true;
    }
    wanted = m_freeBuffers.size();
    if (wanted == 0) {
      restartAfterUnderrun();
      return true;
    }
    // This reference keeps the decoder alive once the engine lock is dropped, even if stop()
    // releases the track.
    track = m_track;
    generation = m_generation;
  }

  std::vector<Chunk> chunks;
  bool ended = false;
  {
    // Released before the engine lock is taken again: play() takes decodeLock with the engine lock
    // held, so holding both in the opposite order here could deadlock.
    std::lock_guard<std::mutex> decode(track->decodeLock);
    while (chunks.size() < wanted && !ended) {
      auto [chunk, last] = decodeChunk(*track);
      if (!chunk.empty()) chunks.push_back(std::move(chunk));
      ended = last;
    }
  }

  std::lock_guard<std::mutex> lock(m_engineLock);
  if (generation != m_generation) return m_state == MusicState::Playing;  // stopped or replaced meanwhile
  // Only play and stop free buffers, and they bump the generation, so every
  // chunk decoded for the buffers counted above still has one.
  for (const Chunk& chunk : chunks) {
    if (m_freeBuffers.empty()) break;
    queue(*track, chunk);
    ++m_refills;
  }
  // Set only after the last chunks are queued; later feeds then wait for the queue to drain before
  // they stop the track.
  if (ended) track->ended = true;
  restartAfterUnderrun();
  return m_state == MusicState::Playing;
}

}  // namespace CocosDenshion::audio
