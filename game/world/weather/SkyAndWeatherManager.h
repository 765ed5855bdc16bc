#pragma once
// A location's slowly changing sky. At random intervals of game time a new cloud colour is picked from an
// authored palette and the cloud layer's tint, the sun, the ambient light and the fog blend toward it. The
// colour's alpha is the weather's intensity: above 0.5 it rains (particles and a rain sound that grow with
// it), above 0.8 thunder flashes and rumbles. The object follows the camera, so the sky dome and the rain
// stay around the player.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Ostrel::player {
class PlayerManager;
}

namespace Ostrel::skyAndWeather {

class SkyAndWeatherManager : public engine::Component {
 public:
  static constexpr float kFirstChange = 30;      // seconds of game time
  static constexpr float kBlendRate = 0.1f;      // fraction of the way per second
  static constexpr float kRainFrom = 0.5f;       // intensity above which it rains
  static constexpr float kThunderFrom = 0.8f;
  static constexpr float kRainPerIntensity = 4000;  // drops per second per unit of intensity above 0.5
  static constexpr float kSettled = 1e-10f;      // squared colour distance that counts as the target

  ENGINE_TYPE_NAME("SkyAndWeatherManager")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // The angler, for his camera; the location's angler (or the main camera) when not authored.
  engine::Ref<Ostrel::player::PlayerManager> playerManager;
  // The location's sun when not authored.
  engine::Ref<engine::render::Light> sunLight;
  engine::Ref<engine::render::Light> stormLight;
  engine::Ref<engine::render::ParticleSystem> rainParticles;
  engine::Ref<engine::audio::AudioSource> audioSource;
  std::vector<std::string> weatherClips;  // [0] the rain loop, [2] the thunder; [1] is not played
  engine::Ref<engine::render::MeshRenderer> skyLayer1;
  engine::render::Material* skyCloudMaterial = nullptr;  // the cloud layer's own instance
  std::vector<engine::Color> cloudsColors;  // the palette; alpha is the intensity
  engine::Color currentCloudsColor;
  float cloudsIntensity = 0;
  float changeWeatherTimer = kFirstChange;
  bool playThunder = false;

  // The flash and, after it, the thunder; a new one can start once it is over (15 to 30 s later).
  void PlayThunder();

  // `current` moved toward `target` by `fraction` of the way, component by component. A step that would
  // leave it short of the target by less than the settled distance, or that float precision can no longer
  // move, lands on the target itself, so every blend ends.
  static engine::Color BlendToward(engine::Color current, engine::Color target, float fraction);
  static float DistanceSquared(engine::Color a, engine::Color b);

 private:
  engine::Coroutine ThunderSequence();
  void FollowCamera();
  void ChangeWeatherWhenDue(float deltaTime);
  void Rain(float intensity);
};

}  // namespace Ostrel::skyAndWeather
