#pragma once
// An ambient sound of a location (birds, the lapping water): it plays from the start and pauses while a
// screen is open on top of the location, starting again when the screen closes.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "game/core/GameSounds.h"

class PlaySound : public engine::Component {
 public:
  ENGINE_TYPE_NAME("PlaySound")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // The game's sound table unless a test hands it another.
  const GameSounds* gameSounds = nullptr;
  engine::Ref<engine::audio::AudioSource> audioSource;
  GameSounds::Clips clip = GameSounds::Clips::NatureSound;
  float volume = 1;
  bool isLoop = false;
};
