/*
 * Plays clips through OpenAL, with one source per voice and one buffer shared by the voices of a
 * clip. MakeOpenAlBackend makes the context current before it builds the backend, because the al
 * calls in the constructor and methods act on the current context. Play finds or uploads the
 * clip's buffer and starts a source; Tick removes ended voices and then buffers whose clips have
 * expired. Voices hold their clips strongly and the buffer table holds them weakly, so a clip in
 * use keeps its buffer.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine::audio {

namespace {

// While it lives, what is written to the standard error goes nowhere. ALSA and OpenAL Soft write a dozen
// lines there when they probe a machine without a sound card; the game says it in one line of its own.
class QuietStderr {
 public:
  QuietStderr() {
    // Flushed before the switch so that text already buffered still reaches the real standard
    // error; the destructor flushes again so that text from the quiet stretch does not surface
    // after it.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirects only when the old descriptor was saved, since otherwise there would be nothing to
    // restore. The descriptor belongs to the whole process, so other threads are silenced too.
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// OpenAL's space is right-handed; ours looks down +Z.
void ToAl(Vector3 v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  // A point five units ahead, (0, 0, 5), becomes (0, 0, -5), which is ahead in OpenAL's default
  // orientation.
  out[2] = -v.z;
}

class OpenAlBackend final : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    // Under this model, with the default rolloff of 1, a reference distance of 2 and a listener 8
    // away give a gain of 2 / (2 + (8 - 2)) = 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }
  ~OpenAlBackend() override {
    // The order matters: OpenAL refuses to delete a buffer still attached to a source, and both
    // deletions need the context, which in turn must go before its device.
    for (auto& [id, v] : voices_) alDeleteSources(1, &v.source);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }
  std::string_view name() const override { return "openal"; }

  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& p) override {
    if (!clip || clip->samples().empty()) return 0;
    // Ended voices count towards the limit until Tick or Stop removes them.
    if (voices_.size() >= kMaxVoices) {
      Log::DevOnce("audio:voices", "audio: too many sounds at once; the newest is dropped");
      return 0;
    }
    ALuint buffer = Buffer(clip);
    if (!buffer) return 0;
    ALuint source = 0;
    // Clears any older error, so the check below reports on alGenSources alone.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    VoiceId id = next_++;
    voices_[id] = {source, clip};
    Apply(source, p);
    alSourcePlay(source);
    return id;
  }
  void Update(VoiceId voice, const VoiceParams& p) override {
    if (auto it = voices_.find(voice); it != voices_.end()) Apply(it->second.source, p);
  }
  void Stop(VoiceId voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
  }
  bool IsPlaying(VoiceId voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
  }
  float Time(VoiceId voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0;
    ALfloat t = 0;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
    return t;
  }
  void SetListener(Vector3 position, Quaternion rotation, float gain) override {
    float p[3], o[6];
    ToAl(position, p);
    ToAl(rotation * Vector3::forward(), o);
    ToAl(rotation * Vector3::up(), o + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, o);
    alListenerf(AL_GAIN, gain);
  }
  void Tick() override {
    // Collected first because Stop erases from the map being walked. Stopping voices before the
    // buffer pass also releases their clips, so a buffer can go in the same tick as its last
    // voice.
    std::vector<VoiceId> ended;
    for (auto& [id, v] : voices_)
      if (!IsPlaying(id)) ended.push_back(id);
    for (VoiceId id : ended) Stop(id);
    // Buffers of clips nobody holds any more go too.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.buffer);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }
  size_t voiceCount() override { return voices_.size(); }

 private:
  static constexpr size_t kMaxVoices = 48;
  struct Voice {
    ALuint source;
    std::shared_ptr<const AudioClip> clip;
  };
  struct Buf {
    std::weak_ptr<const AudioClip> clip;
    ALuint buffer;
  };

  ALuint Buffer(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    // The key is a bare address, which a new clip may reuse after the old one dies. An expired
    // entry therefore belongs to another clip, and its buffer is replaced instead of returned.
    if (it != buffers_.end() && !it->second.clip.expired()) return it->second.buffer;
    if (it != buffers_.end()) {
      alDeleteBuffers(1, &it->second.buffer);
      buffers_.erase(it);
    }
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
    alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples().data(),
                 static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      Log::Warn("audio: clip \"{}\" could not be handed to the device", clip->name());
      alDeleteBuffers(1, &b);
      return 0;
    }
    buffers_[clip.get()] = {clip, b};
    return b;
  }

  static void Apply(ALuint s, const VoiceParams& p) {
    alSourcef(s, AL_GAIN, std::max(0.0f, p.volume));
    alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.01f, 4.0f));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // A voice without a position sits at the origin relative to the listener, so it follows the
    // listener and is neither panned nor weakened by distance.
    alSourcei(s, AL_SOURCE_RELATIVE, p.positioned ? AL_FALSE : AL_TRUE);
    float pos[3] = {0, 0, 0};
    if (p.positioned) ToAl(p.position, pos);
    alSourcefv(s, AL_POSITION, pos);
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
    // A maximum below the minimum is raised to it: 5 and 3 give 5 and 5.
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::map<VoiceId, Voice> voices_;
  std::map<const AudioClip*, Buf> buffers_;
  VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeOpenAlBackend(const std::string& deviceName) {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool current = false;
  {
    // The scope ends before the logging below, so the warnings are not swallowed as well.
    QuietStderr quiet;
    device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (device) context = alcCreateContext(device, nullptr);
    if (context) current = alcMakeContextCurrent(context) == ALC_TRUE;
  }
  if (!device) {
    Log::Warn("audio: no sound device{}; sounds play silently", deviceName.empty() ? "" : " \"" + deviceName + "\"");
    return nullptr;
  }
  if (!current) {
    Log::Warn("audio: the sound device gave no context; sounds play silently");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  Log::Info("audio: playing on \"{}\"", name ? name : "?");
  // The backend takes over the device and context and releases them in its destructor; the failure
  // paths above release them here and return null.
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine::audio
