/*
 * Runs the wading effects from trigger callbacks: entering water starts the particles, staying
 * moves them and asks for a sound, leaving stops them. The callbacks share playSoundDelay, which
 * spaces the sounds out.
 */
#include "game/world/ambient/PlayerSplashWater.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "game/fishing/PlayerManager.h"

using engine::Field;

void PlayerSplashWater::Visit(engine::FieldVisitor& v) {
  Field(v, "contentParticles", contentParticles);
  Field(v, "particles", particles);
  Field(v, "splashAudioClips", splashAudioClips);
  Field(v, "FootstepAudioVolume", FootstepAudioVolume);
}

void PlayerSplashWater::Start() {
  // Looks through all ancestors, so a copy anywhere inside the angler's figure keeps its authored
  // place.
  for (engine::Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject()->GetComponent<Ostrel::player::PlayerManager>()) return;
  auto* angler = engine::FindObjectOfType<Ostrel::player::PlayerManager>();
  if (!angler) return;
  transform()->SetParent(angler->transform(), false);
  transform()->SetLocalPosition({0, kLegsHeight, 0});
}

bool PlayerSplashWater::IsWater(const engine::Collider* other) {
  static const int water = engine::LayerMask::NameToLayer("Water");
  return other && other->gameObject()->layer() == water;
}

void PlayerSplashWater::OnTriggerEnter(engine::Collider* other) {
  if (!IsWater(other)) return;
  for (auto& p : particles)
    if (auto* ps = p.get(); ps && !ps->isPlaying()) ps->Play();
}

void PlayerSplashWater::OnTriggerStay(engine::Collider* other) {
  if (!IsWater(other)) return;
  if (engine::Transform* content = contentParticles.get()) {
    engine::Vector3 own = transform()->position();
    // Takes the height from the water object's own position, so that object must sit at surface
    // level.
    content->SetPosition({own.x, other->transform()->position().y, own.z});
  }
  engine::render::ParticleSystem* first = particles.empty() ? nullptr : particles.front().get();
  // The first particle system stands for the whole splash; with an empty list no wading sound
  // plays.
  if (first && first->particleCount() > 0) PlayFootstepWaterSound();
}

void PlayerSplashWater::OnTriggerExit(engine::Collider* other) {
  if (!IsWater(other)) return;
  for (auto& p : particles)
    if (auto* ps = p.get(); ps && ps->isPlaying()) ps->Stop();
  // Lets the next step into water sound at once instead of waiting out the old gap.
  playSoundDelay = 0;
}

void PlayerSplashWater::PlayFootstepWaterSound() {
  // The gap runs down only in calls made while the splash shows. At 0.02 s a call, the 0.5 s gap
  // takes about 25 calls.
  if (playSoundDelay > 0) {
    playSoundDelay = engine::Mathf::MoveTowards(playSoundDelay, 0, engine::Time::deltaTime());
    if (playSoundDelay > 0) return;
  }
  if (splashAudioClips.empty()) return;
  const std::string& name =
      splashAudioClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(splashAudioClips.size())))];
  auto* audio = engine::audio::AudioSystem::Get();
  auto clip = audio ? audio->GetClip(name) : nullptr;
  engine::Transform* at = contentParticles.get() ? contentParticles.get() : transform();
  if (clip) audio->PlayClipAtPoint(clip, at->position(), FootstepAudioVolume);
  // Set even when no clip was found, so a missing one is not looked up again on every call.
  playSoundDelay = kSoundGap;
}
