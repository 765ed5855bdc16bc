#pragma once
// The interface sound player: every panel, screen and bank accessory plays the clips of the authored sound
// table through one of these, by clip id and volume. On a location it is the game panel's; a screen scene
// carries its own.
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "game/core/GameSounds.h"

class SoundsManagerUI : public engine::Component {
 public:
  ENGINE_TYPE_NAME("SoundsManagerUI")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  // The authored sound table; the game's own table unless a test hands it another.
  const GameSounds* gameSounds = nullptr;
  engine::Ref<engine::audio::AudioSource> audioSource;

  // The source takes the volume, then the clip plays once over whatever plays already.
  void PlayOneShot(GameSounds::Clips audioClip, float volume);

  // Told of every clip asked for, with its volume (tests listen here; the game sets nothing).
  std::function<void(GameSounds::Clips, float)> onPlayed;
};
