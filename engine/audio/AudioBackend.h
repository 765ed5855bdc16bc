#pragma once
// Where voices sound: the OpenAL backend on a real device, the headless one in tests. Both keep the same
// observable state: which voices play, at what position in their clip.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine::audio {

using VoiceId = uint32_t;  // 0: no voice

struct VoiceParams {
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool positioned = false;  // false: plain stereo, as for the interface
  Vector3 position;
  float minDistance = 1, maxDistance = 500;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;
  // Starts the clip from its beginning; 0 when no voice could be had.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) = 0;
  virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) = 0;
  // Seconds into the clip.
  virtual float Time(VoiceId voice) = 0;
  virtual void SetListener(Vector3 position, Quaternion rotation, float gain) = 0;
  // Once a frame: frees the voices that ended.
  virtual void Tick() {}
  virtual size_t voiceCount() = 0;
};

// Plays nothing, but keeps time: a voice ends when its clip would, by the given clock (seconds).
class HeadlessAudioBackend final : public AudioBackend {
 public:
  explicit HeadlessAudioBackend(std::function<double()> now) : now_(std::move(now)) {}
  std::string_view name() const override { return "headless"; }
  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) override;
  void Update(VoiceId voice, const VoiceParams& params) override;
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  bool IsPlaying(VoiceId voice) override;
  float Time(VoiceId voice) override;
  void SetListener(Vector3, Quaternion, float gain) override { listenerGain_ = gain; }
  void Tick() override;
  size_t voiceCount() override { return voices_.size(); }
  float listenerGain() const { return listenerGain_; }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    double position = 0;  // seconds into the clip
    double last = 0;      // clock reading at the last advance
  };
  Voice* Advance(VoiceId id);
  std::function<double()> now_;
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  float listenerGain_ = 1;
};

// OpenAL Soft on the named output device (the default one when empty); nothing, with one log line, when
// there is no device to open, and the audio system then plays on its headless backend. The sound
// libraries' own complaints while they look for a device (a machine without a sound card) are kept off
// the console.
std::unique_ptr<AudioBackend> MakeOpenAlBackend(const std::string& device = {});

}  // namespace engine::audio
