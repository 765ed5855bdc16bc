#pragma once
// Particles simulated on the CPU on game time (so a headless run has the same live count as a drawn one)
// and drawn as camera-facing billboards. They draw on their own random source: effects never move the
// game's random sequence.
//
// Emission leaves the shape along the object's local +y. Play starts emitting; Stop(StopEmitting) ends the
// emission and the system keeps playing until its last particle dies; StopEmittingAndClear ends it at once.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Roster.h"

namespace engine::render {

class ParticleSystem final : public Component {
 public:
  enum class Shape : int32_t { Sphere = 0, Hemisphere = 1, Cone = 2, Box = 3 };
  enum class StopBehavior { StopEmitting, StopEmittingAndClear };
  struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 1, size = 0.1f;
    Color color;
  };

  ENGINE_TYPE_NAME("ParticleSystem")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Play();
  void Stop(StopBehavior behavior = StopBehavior::StopEmitting);
  void Clear() { particles_.clear(); }
  // Makes `count` particles at once (also while not playing; they live out their time).
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float rateOverTime() const { return rateOverTime_; }
  void SetRateOverTime(float rate) { rateOverTime_ = std::max(0.0f, rate); }
  // Advances by `seconds` as a frame would.
  void Simulate(float seconds);

  const std::vector<Particle>& particles() const { return particles_; }
  bool worldSpace() const { return worldSpace_; }
  Material* material() { return material_.get(); }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;
  Vector2 startLifetime{1, 2}, startSpeed{1, 2}, startSize{0.1f, 0.2f};
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float endSize = 1.0f;  // size at the end of a life, as a factor of the start size
  float gravityModifier = 0.0f;
  float drag = 0.0f;
  int32_t maxParticles = 1000;
  int32_t burstCount = 0;  // made at the start of every cycle
  Shape shape = Shape::Cone;
  float shapeRadius = 0.5f;
  float shapeAngle = 25.0f;  // cone half-angle, degrees
  Vector3 shapeBox{1, 1, 1};

 private:
  float Uniform(float a, float b);
  void Spawn();
  bool worldSpace_ = true;
  float rateOverTime_ = 10.0f;
  int32_t seed_ = 0;
  uint32_t rng_ = 1;
  bool playing_ = false, emitting_ = false;
  float cycleTime_ = 0, emitDebt_ = 0;
  bool burstDue_ = false;
  std::vector<Particle> particles_;
  MaterialDesc materialDesc_{"Particles", "Particles"};
  std::shared_ptr<Material> material_;
  friend class Renderer;
  RosterSlot slot_;
};

}  // namespace engine::render
