/*
 * Turns one scale value into the splash's size, loudness and choice of clip, then schedules the
 * object's own removal.
 */
#include "game/core/WaterSplash.h"

#include <algorithm>

#include "engine/core/Transform.h"

void WaterSplash::Visit(engine::FieldVisitor& v) {
  engine::Field(v, "audioSource", audioSource);
  engine::Field(v, "audioClip", audioClip);
  engine::Field(v, "lifetime", lifetime);
}

int WaterSplash::ClipIndexFor(float scale) {
  // The limits belong to the larger size: 0.3 is already medium and 0.6 already large.
  if (scale < 0.3f) return 0;
  if (scale < 0.6f) return 1;
  return 2;
}

void WaterSplash::Setup(float scale) {
  transform()->SetLocalScale({scale, scale, scale});
  volume_ = std::clamp(scale, 0.0f, 1.0f);
  playedClip_ = ClipIndexFor(scale);
  if (engine::audio::AudioSource* source = audioSource.get()) {
    source->SetVolume(volume_);
    // With fewer clips than sizes, a splash whose clip is absent plays nothing, but its volume is
    // still set.
    if (static_cast<size_t>(playedClip_) < audioClip.size()) {
      source->SetClip(audioClip[static_cast<size_t>(playedClip_)]);
      source->Play();
    }
  }
  engine::Destroy(gameObject(), lifetime);
}
