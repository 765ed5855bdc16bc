/*
 * Fades one audio source towards a target volume every frame, the target depending on whether an
 * added scene is open.
 */
#include "game/world/ambient/BackgroundMusicManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"

void BackgroundMusicManager::Awake() {
  // A duplicate stops here, before it would be kept across scene loads.
  if (!RegisterInstance()) return;
  engine::DontDestroyOnLoad(gameObject());
}

void BackgroundMusicManager::Start() { audioSource = gameObject()->GetComponent<engine::audio::AudioSource>(); }

void BackgroundMusicManager::Update() {
  engine::audio::AudioSource* source = audioSource.get();
  if (!source) return;
  float step = engine::Time::unscaledDeltaTime();
  GameManager* hub = GameManager::Instance();
  if (hub && hub->addectiveScene.IsValid()) {
    PlayerDataManager* records = PlayerDataManager::instance();
    PlayerData* profile = records ? records->GetPlayerData().get() : nullptr;
    // Starts from silence only; a fade-out cut short just rises again from where it was.
    if (source->volume() == 0 && !source->isPlaying()) source->Play();
    source->SetVolume(engine::Mathf::MoveTowards(source->volume(), profile ? profile->musicVolume : 0.0f, step));
    return;
  }
  source->SetVolume(engine::Mathf::MoveTowards(source->volume(), 0.0f, step));
  // MoveTowards lands exactly on its target, so comparing with 0 works.
  if (source->volume() == 0 && source->isPlaying()) source->Stop();
}
