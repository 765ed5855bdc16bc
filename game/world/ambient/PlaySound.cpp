/*
 * Keeps an ambient source in step with the added scene: Start plays the clip through the sound
 * table, then Update stops or restarts the source only when its state differs from the wanted one.
 */
#include "game/world/ambient/PlaySound.h"

#include "game/core/GameContent.h"
#include "game/core/GameManager.h"

using engine::Field;

void PlaySound::Visit(engine::FieldVisitor& v) {
  Field(v, "audioSource", audioSource);
  Field(v, "clip", clip);
  Field(v, "volume", volume);
  Field(v, "isLoop", isLoop);
}

void PlaySound::Start() {
  // A table set before Start is kept.
  if (!gameSounds) gameSounds = &GameContent::Get().gameSounds;
  if (engine::audio::AudioSource* source = audioSource.get()) gameSounds->Play(source, clip, isLoop, volume);
}

void PlaySound::Update() {
  engine::audio::AudioSource* source = audioSource.get();
  if (!source) return;
  GameManager* hub = GameManager::Instance();
  if (hub && hub->addectiveScene.IsValid()) {
    if (source->isPlaying()) source->Stop();
  } else if (!source->isPlaying()) {
    // Also a sound that does not loop comes again.
    source->Play();
  }
}
