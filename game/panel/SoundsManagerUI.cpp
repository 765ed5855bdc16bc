/*
 * Plays an interface clip by telling the listener first and then handing its audio source to the
 * sound table; Awake looks up the table and the source only where none was set.
 */
#include "game/panel/SoundsManagerUI.h"

#include "engine/core/GameObject.h"
#include "game/core/GameContent.h"

using engine::Field;

void SoundsManagerUI::Visit(engine::FieldVisitor& v) { Field(v, "audioSource", audioSource); }

void SoundsManagerUI::Awake() {
  if (!gameSounds) gameSounds = &GameContent::Get().gameSounds;
  if (!audioSource) audioSource = gameObject()->GetComponent<engine::audio::AudioSource>();
}

void SoundsManagerUI::PlayOneShot(GameSounds::Clips audioClip, float volume) {
  if (onPlayed) onPlayed(audioClip, volume);
  if (gameSounds) gameSounds->PlayOneShot(audioSource.get(), audioClip, volume);
}
