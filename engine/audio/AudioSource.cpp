/*
 * Drives the backend voices of one source: a main voice for its clip and a list of one-shot voices
 * over it. Play and PlayOneShot keep the voice ids, the parameter setters and the per-frame follow
 * push fresh values to those voices, and isPlaying forgets the ids that have ended. With no audio
 * system present, playback calls do nothing and the parameter setters just store their values.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::audio {

void AudioSource::Visit(FieldVisitor& v) {
  Field(v, "clip", clipName_);
  Field(v, "loop", loop_);
  Field(v, "volume", volume_);
  Field(v, "pitch", pitch_);
  Field(v, "spatialBlend", spatialBlend_);
  Field(v, "playOnAwake", playOnAwake);
  Field(v, "minDistance", minDistance);
  Field(v, "maxDistance", maxDistance);
  if (v.reading()) clip_.reset();  // the named clip is looked up when first needed
}

AudioBackend* AudioSource::Backend() const {
  AudioSystem* s = AudioSystem::Get();
  return s ? &s->backend() : nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  clip_ = std::move(clip);
  clipName_ = clip_ ? clip_->name() : std::string();
}

void AudioSource::SetClip(std::string_view name) {
  AudioSystem* s = AudioSystem::Get();
  // A failed lookup passes null on, which clears the stored name too, so a later Play does not
  // search for it again.
  SetClip(s ? s->GetClip(name) : nullptr);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  PushParams();
}

void AudioSource::SetVolume(float volume) {
  volume_ = Mathf::Clamp01(volume);
  PushParams();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  PushParams();
}

void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = Mathf::Clamp01(blend);
  PushParams();
}

VoiceParams AudioSource::Params(float scale) const {
  VoiceParams p;
  p.volume = volume_ * scale;
  p.pitch = pitch_;
  // One-shots use this as it is; Play and PushParams set the loop flag afterwards for the main
  // voice alone.
  p.loop = false;
  p.positioned = spatialBlend_ > 0.5f;
  if (gameObject()) p.position = transform()->position();
  p.minDistance = minDistance;
  p.maxDistance = maxDistance;
  return p;
}

void AudioSource::PushParams() {
  AudioBackend* b = Backend();
  if (!b) return;
  if (voice_) {
    VoiceParams p = Params();
    p.loop = loop_;
    b->Update(voice_, p);
  }
  // Each one-shot keeps its own scale, so a source volume of 0.5 with a scale of 0.4 gives 0.2,
  // and later volume changes still reach it.
  for (const OneShot& o : oneShots_) b->Update(o.voice, Params(o.scale));
}

void AudioSource::FollowObject() {
  if (spatialBlend_ > 0.5f) PushParams();
}

void AudioSource::Play() {
  AudioBackend* b = Backend();
  if (!b) return;
  // A clip known only by name, as after loading fields, is resolved here.
  if (!clip_ && !clipName_.empty()) SetClip(std::string_view(clipName_));
  // The old voice stops before the clip is checked, so Play on a source without a clip still
  // silences what it played.
  if (voice_) b->Stop(voice_);
  voice_ = 0;
  if (!clip_) {
    Log::DevOnce("audio:noclip:" + (gameObject() ? gameObject()->path() : std::string()),
                 "audio: a source without a clip was asked to play");
    return;
  }
  VoiceParams p = Params();
  p.loop = loop_;
  voice_ = b->Play(clip_, p);
}

void AudioSource::Stop() {
  AudioBackend* b = Backend();
  if (!b) return;
  if (voice_) b->Stop(voice_);
  voice_ = 0;
  for (const OneShot& o : oneShots_) b->Stop(o.voice);
  oneShots_.clear();
}

bool AudioSource::isPlaying() {
  AudioBackend* b = Backend();
  if (!b) return false;
  if (voice_ && !b->IsPlaying(voice_)) voice_ = 0;
  std::erase_if(oneShots_, [b](const OneShot& o) { return !b->IsPlaying(o.voice); });
  return voice_ != 0 || !oneShots_.empty();
}

float AudioSource::time() {
  AudioBackend* b = Backend();
  return b && voice_ ? b->Time(voice_) : 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  AudioBackend* b = Backend();
  if (!b || !clip) return;
  // Ended one-shots are dropped here as well, so the list does not grow when nobody asks
  // isPlaying.
  std::erase_if(oneShots_, [b](const OneShot& o) { return !b->IsPlaying(o.voice); });
  // Id 0 means no voice was had, and there is then nothing to track.
  if (VoiceId v = b->Play(std::move(clip), Params(volumeScale))) oneShots_.push_back({v, volumeScale});
}

void AudioSource::OnEnable() {
  if (AudioSystem* s = AudioSystem::Get()) s->Register(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioSystem* s = AudioSystem::Get()) s->Unregister(this);
}

void AudioSource::OnDestroy() {
  // Harmless after OnDisable, since Stop has cleared the ids and removing an absent source changes
  // nothing. The audio system holds a plain pointer, so the source must leave its list before it
  // is freed.
  Stop();
  if (AudioSystem* s = AudioSystem::Get()) s->Unregister(this);
}

}  // namespace engine::audio
