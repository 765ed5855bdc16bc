/*
 * Derives the whole weather from one colour. Each frame Update moves the object to the camera,
 * runs the timer that picks a new target, then reads the tint back from the cloud material, steps
 * it toward the target and copies it to the sun, the ambient light and the fog. The tint's alpha
 * goes on to the rain and thunder. The material itself holds the blend's progress, so Start has to
 * fetch it first.
 */
#include "game/world/weather/SkyAndWeatherManager.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/fishing/PlayerManager.h"

using engine::Color;
using engine::Field;

namespace Ostrel::skyAndWeather {

namespace {

constexpr const char* kTint = "_TintColor";

// The location's sun: the first directional light that is not one of the weather's own.
engine::render::Light* FindSun(const engine::Transform* own) {
  for (auto* light : engine::FindObjectsOfType<engine::render::Light>()) {
    if (light->type != engine::render::Light::Type::Directional) continue;
    if (light->transform()->IsChildOf(own)) continue;
    return light;
  }
  return nullptr;
}

}  // namespace

// The audio source, cloud material and current colour are not visited, because Start derives them.
void SkyAndWeatherManager::Visit(engine::FieldVisitor& v) {
  Field(v, "playerManager", playerManager);
  Field(v, "sunLight", sunLight);
  Field(v, "stormLight", stormLight);
  Field(v, "rainParticles", rainParticles);
  Field(v, "weatherClips", weatherClips);
  Field(v, "skyLayer1", skyLayer1);
  Field(v, "cloudsColors", cloudsColors);
  Field(v, "changeWeatherTimer", changeWeatherTimer);
}

void SkyAndWeatherManager::Start() {
  audioSource = gameObject()->GetComponent<engine::audio::AudioSource>();
  // Without a cloud layer this stays null, and Update then does no more than follow the camera and
  // run the timer.
  if (engine::render::MeshRenderer* layer = skyLayer1.get()) skyCloudMaterial = layer->material();
  if (!cloudsColors.empty()) currentCloudsColor = cloudsColors.front();
  // A template placed in a location cannot name the location's own objects.
  if (!playerManager.get()) playerManager = engine::FindObjectOfType<Ostrel::player::PlayerManager>();
  if (!sunLight.get()) sunLight = FindSun(transform());
}

// No root is taken, so limits are squared too: kSettled, 1e-10, is a distance of 0.00001.
float SkyAndWeatherManager::DistanceSquared(Color a, Color b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da;
}

Color SkyAndWeatherManager::BlendToward(Color current, Color target, float fraction) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  Color next{current.r + (target.r - current.r) * fraction, current.g + (target.g - current.g) * fraction,
             current.b + (target.b - current.b) * fraction, current.a + (target.a - current.a) * fraction};
  // A small fraction of a small difference rounds back to the same float: the blend would never settle and
  // the rain and thunder would be touched every frame for ever.
  bool stuck = fraction > 0 && next.r == current.r && next.g == current.g && next.b == current.b && next.a == current.a;
  if (stuck || DistanceSquared(next, target) < kSettled) return target;
  return next;
}

void SkyAndWeatherManager::FollowCamera() {
  engine::render::Camera* camera = nullptr;
  if (Ostrel::player::PlayerManager* angler = playerManager.get()) camera = angler->GetPlayerCamera();
  if (!camera) camera = engine::render::Camera::main();
  if (camera) transform()->SetPosition(camera->transform()->position());
}

// The timer stops at 0. With an empty palette it stays there and the target is kept; otherwise a
// new target restarts it.
void SkyAndWeatherManager::ChangeWeatherWhenDue(float deltaTime) {
  changeWeatherTimer = std::max(0.0f, changeWeatherTimer - deltaTime);
  if (changeWeatherTimer > 0 || cloudsColors.empty()) return;
  currentCloudsColor = cloudsColors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cloudsColors.size())))];
  changeWeatherTimer = static_cast<float>(engine::Random::Range(60, 120));
}

void SkyAndWeatherManager::Update() {
  FollowCamera();
  float deltaTime = engine::Time::deltaTime();
  ChangeWeatherWhenDue(deltaTime);
  if (!skyCloudMaterial) return;
  Color tint = skyCloudMaterial->GetColor(kTint);
  // A settled tint skips Rain as well, so rain already playing keeps its rate and volume until the
  // target changes.
  if (DistanceSquared(tint, currentCloudsColor) < kSettled) return;

  // The step is a share of the remaining gap, so the change slows as it nears the target: a 0.02 s
  // frame covers 0.002 of it.
  Color blended = BlendToward(tint, currentCloudsColor, deltaTime * kBlendRate);
  skyCloudMaterial->SetColor(kTint, blended);
  if (engine::render::Light* sun = sunLight.get()) sun->color = blended;
  if (auto* renderer = engine::render::Renderer::Get()) {
    renderer->settings().ambientLight = blended;
    renderer->settings().fogColor = blended;
  }
  cloudsIntensity = blended.a;
  Rain(cloudsIntensity);
}

// Both strengths count from the rain threshold: intensity 0.75 gives 0.25 above it, so 1000 drops
// per second and volume 0.25. At exactly 0.5 the rain stops.
void SkyAndWeatherManager::Rain(float intensity) {
  engine::render::ParticleSystem* rain = rainParticles.get();
  engine::audio::AudioSource* source = audioSource.get();
  if (intensity <= kRainFrom) {
    if (rain && rain->isPlaying()) rain->Stop();
    if (source && source->isPlaying()) source->Stop();
    return;
  }
  if (rain) {
    // A system that only starts now takes its rate from the next frame on.
    if (rain->isPlaying()) rain->SetRateOverTime((intensity - kRainFrom) * kRainPerIntensity);
    else rain->Play();
  }
  if (source) {
    if (!weatherClips.empty()) {
      auto clip = source->clip();
      if (!clip || clip->name() != weatherClips[0]) source->SetClip(weatherClips[0]);
    }
    if (!source->isPlaying()) source->Play();
    source->SetVolume(intensity - kRainFrom);
  }
  if (intensity > kThunderFrom && !playThunder) PlayThunder();
}

// The flag goes up before the coroutine starts, so Rain cannot begin a second sequence while one
// is under way.
void SkyAndWeatherManager::PlayThunder() {
  playThunder = true;
  StartCoroutine(ThunderSequence());
}

// The flag is cleared only after the last wait, which spaces the thunder out. The waits run on
// real time, unlike the weather timer.
engine::Coroutine SkyAndWeatherManager::ThunderSequence() {
  if (engine::render::Light* flash = stormLight.get()) {
    flash->SetEnabled(true);
    flash->intensity = engine::Random::Range(2.0f, 4.0f);
  }
  co_await engine::WaitForSecondsRealtime(engine::Random::Range(0.1f, 0.3f));
  // The light is looked up again because it may have gone during the wait.
  if (engine::render::Light* flash = stormLight.get()) flash->intensity = 0;
  engine::audio::AudioSource* source = audioSource.get();
  auto* audio = engine::audio::AudioSystem::Get();
  if (source && audio && weatherClips.size() > 2)
    if (auto thunder = audio->GetClip(weatherClips[2])) source->PlayOneShot(thunder);
  co_await engine::WaitForSecondsRealtime(engine::Random::Range(15.0f, 30.0f));
  playThunder = false;
}

}  // namespace Ostrel::skyAndWeather
