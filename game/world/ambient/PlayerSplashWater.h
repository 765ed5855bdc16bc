#pragma once
// Splashes and wading sounds at the angler's legs while they are in the water: the particles start when
// the legs' trigger enters the water, follow the surface while it stays there and stop when it leaves;
// a wading sound plays at most every 0.5 s while the splash shows.
//
// A copy placed in a location rather than in the angler's own figure goes to the angler's legs when it
// starts.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/render/ParticleSystem.h"

class PlayerSplashWater : public engine::Component {
 public:
  static constexpr float kSoundGap = 0.5f;
  // Where a copy placed in the location sits on the angler: knee-deep above his feet.
  static constexpr float kLegsHeight = 0.3f;

  ENGINE_TYPE_NAME("PlayerSplashWater")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  engine::Ref<engine::Transform> contentParticles;
  std::vector<engine::Ref<engine::render::ParticleSystem>> particles;
  std::vector<std::string> splashAudioClips;
  float FootstepAudioVolume = 0.5f;
  float playSoundDelay = 0;

  void PlayFootstepWaterSound();

 private:
  static bool IsWater(const engine::Collider* other);
};
