#pragma once
// A sound source on an object: a clip, looping, volume, pitch, plain or positioned at the object, played
// from the start or as one-shots on top of what plays.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine::audio {

class AudioSource final : public Component {
 public:
  ENGINE_TYPE_NAME("AudioSource")
  void Visit(FieldVisitor& v) override;

  std::shared_ptr<AudioClip> clip() const { return clip_; }
  // A new clip takes effect at the next Play; what plays goes on.
  void SetClip(std::shared_ptr<AudioClip> clip);
  // Looks the clip up by name in the audio library.
  void SetClip(std::string_view name);

  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  // 0 plain (interface, music), 1 positioned at the object; above 0.5 counts as positioned.
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  bool playOnAwake = false;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  // From the start of the clip; stops the clip that played (not the one-shots).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // The clip or any one-shot still sounds.
  bool isPlaying();
  // Seconds into the clip that plays.
  float time();
  // Plays the clip once on top of whatever plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  VoiceParams Params(float scale = 1.0f) const;
  void PushParams();
  void FollowObject();
  AudioBackend* Backend() const;

  std::string clipName_;
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  VoiceId voice_ = 0;
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace engine::audio
