/*
 * Tracks voices without a device by computing each playback position from a clock. Update,
 * IsPlaying and Time first bring the voice up to the present through Advance, which drops it once
 * it has run out, so an ended voice stays in the map until one of them or Tick reaches it.
 */
#include <cmath>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {

VoiceId HeadlessAudioBackend::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
  if (!clip) return 0;
  VoiceId id = next_++;
  voices_[id] = Voice{std::move(clip), params, 0.0, now_()};
  return id;
}

HeadlessAudioBackend::Voice* HeadlessAudioBackend::Advance(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return nullptr;
  Voice& v = it->second;
  double now = now_();
  v.position += (now - v.last) * std::max(0.0f, v.params.pitch);
  v.last = now;
  double length = v.clip->length();
  // A looping clip of zero length fails this test and ends below, which avoids fmod by zero.
  if (v.params.loop && length > 0) {
    v.position = std::fmod(v.position, length);
  } else if (v.position >= length) {
    voices_.erase(it);
    return nullptr;
  }
  return &v;
}

void HeadlessAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
  // The pitch so far applies up to now; the new one from now on.
  if (Voice* v = Advance(voice)) v->params = params;
}

bool HeadlessAudioBackend::IsPlaying(VoiceId voice) { return Advance(voice) != nullptr; }

float HeadlessAudioBackend::Time(VoiceId voice) {
  Voice* v = Advance(voice);
  return v ? static_cast<float>(v->position) : 0.0f;
}

void HeadlessAudioBackend::Tick() {
  // The ids are copied first because Advance may erase from the map.
  std::vector<VoiceId> ids;
  for (auto& [id, v] : voices_) ids.push_back(id);
  for (VoiceId id : ids) Advance(id);
}

}  // namespace engine::audio
