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

void PlaySoundUI::Awake() {
  if (findSoundManager) soundsManagerUI = engine::Engine::Get().world().FindObjectOfType<SoundsManagerUI>();
}

void PlaySoundUI::PlayOn(PlayMode event) {
  if (playMode != event) return;
  if (SoundsManagerUI* player = soundsManagerUI.get()) player->PlayOneShot(clip, volume);
}
