#include "game/panel/PlaySoundUI.h"

#include "engine/core/Engine.h"
#include "game/panel/SoundsManagerUI.h"

using engine::Field;

void PlaySoundUI::Visit(engine::FieldVisitor& v) {
  Field(v, "findSoundManager", findSoundManager);
  Field(v, "soundsManagerUI", soundsManagerUI);
  Field(v, "playMode", playMode);
  Field(v, "clip", clip);
  Field(v, "volume", volume);
}

void PlaySoundUI::Awake() { FindSoundManager(); }

void PlaySoundUI::FindSoundManager() {
  if (findSoundManager && !soundsManagerUI) soundsManagerUI = engine::Engine::Get().world().FindObjectOfType<SoundsManagerUI>();
}

void PlaySoundUI::PlayOn(PlayMode event) {
  if (playMode != event) return;
  // A widget made before the scene's sound player (the angler's controls come before the game panel in a
  // location) finds it at its first sound.
  FindSoundManager();
  if (SoundsManagerUI* player = soundsManagerUI.get()) player->PlayOneShot(clip, volume);
}
