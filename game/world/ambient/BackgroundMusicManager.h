#pragma once
// The menu music: one instance for the whole run. While a screen is open on top of the location the music
// plays and fades in to the profile's music volume; otherwise it fades out and stops. Fades run on real
// time (the game clock stands still under a screen) at one unit of volume per second.
#include "engine/audio/AudioSource.h"
#include "engine/core/RefField.h"
#include "engine/core/SingleInstance.h"

class BackgroundMusicManager : public engine::SingleInstance<BackgroundMusicManager> {
 public:
  static BackgroundMusicManager* Instance() { return instance(); }

  ENGINE_TYPE_NAME("BackgroundMusicManager")
  void Awake() override;
  void Start() override;
  void Update() override;

  engine::Ref<engine::audio::AudioSource> audioSource;
};
