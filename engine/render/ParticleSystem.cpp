/*
 * Simulates particles on the CPU. Update hands the frame's time to Simulate, which ages and moves
 * the living, removes the dead and then emits the burst and the steady rate through Emit and
 * Spawn. Awake comes first, as it seeds the random source and limits maxParticles. emitting_ ends
 * with Stop or the last cycle, while playing_ lasts until no particle is left.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLibrary.h"

namespace engine::render {

void ParticleSystem::Visit(FieldVisitor& v) {
  Field(v, "duration", duration);
  Field(v, "looping", looping);
  Field(v, "playOnAwake", playOnAwake);
  Field(v, "startLifetime", startLifetime);
  Field(v, "startSpeed", startSpeed);
  Field(v, "startSize", startSize);
  Field(v, "startColor", startColor);
  Field(v, "endColor", endColor);
  Field(v, "endSize", endSize);
  Field(v, "gravityModifier", gravityModifier);
  Field(v, "drag", drag);
  Field(v, "maxParticles", maxParticles);
  Field(v, "rateOverTime", rateOverTime_);
  Field(v, "burstCount", burstCount);
  Field(v, "shape", shape);
  Field(v, "shapeRadius", shapeRadius);
  Field(v, "shapeAngle", shapeAngle);
  Field(v, "shapeBox", shapeBox);
  Field(v, "worldSpace", worldSpace_);
  Field(v, "seed", seed_);
  Field(v, "material", materialDesc_);
}

void ParticleSystem::Awake() {
  maxParticles = std::clamp(maxParticles, 0, 100000);
  // With seed 0 the component's serial() is used instead. The final | 1 keeps the state off zero,
  // where the xorshift in Uniform would stay for good.
  rng_ = static_cast<uint32_t>(seed_ != 0 ? seed_ : static_cast<int32_t>(serial() & 0x7fffffff)) * 2654435761u | 1u;
  if (!material_) {
    material_ = materialDesc_.Build();
    if (!material_->GetTexture("_MainTex")) material_->SetTexture("_MainTex", TextureLibrary::Find("dot"));
  }
}

void ParticleSystem::OnEnable() {
  Renderer::Enlist(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Renderer::Delist(this); }

float ParticleSystem::Uniform(float a, float b) {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The upper 24 bits fit a float exactly, so u runs from 0 to just under 1.
  float u = static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
  return a + (b - a) * u;
}

void ParticleSystem::Play() {
  // Does nothing while already emitting. After a Stop it begins a new cycle, and particles still
  // alive carry on.
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  burstDue_ = burstCount > 0;
}

void ParticleSystem::Stop(StopBehavior behavior) {
  emitting_ = false;
  if (behavior == StopBehavior::StopEmittingAndClear) particles_.clear();
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  // When full, new particles are dropped, not put off until there is room.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Vector3 dir, pos;
  switch (shape) {
    case Shape::Sphere:
    case Shape::Hemisphere: {
      // An even spread of z gives an even spread over the sphere's surface. It becomes the y of
      // the direction, so a hemisphere opens along +y.
      float z = Uniform(shape == Shape::Hemisphere ? 0.0f : -1.0f, 1.0f);
      float a = Uniform(0, 2 * Mathf::PI);
      float r = std::sqrt(std::max(0.0f, 1 - z * z));
      dir = {r * std::cos(a), z, r * std::sin(a)};
      // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius, which
      // encloses an eighth of the volume.
      pos = dir * (shapeRadius * std::cbrt(Uniform(0, 1)));
      break;
    }
    case Shape::Cone: {
      float a = Uniform(0, 2 * Mathf::PI);
      // The square root spreads directions evenly over the cone's cross-section. At 25 degrees the
      // tangent is about 0.466, so a draw of 0.25 gives a spread of 0.233.
      float spread = std::tan(shapeAngle * Mathf::Deg2Rad) * std::sqrt(Uniform(0, 1));
      dir = Vector3{spread * std::cos(a), 1, spread * std::sin(a)}.Normalized();
      float rr = shapeRadius * std::sqrt(Uniform(0, 1));
      // Shares the angle with the direction, so particles lean outward from where they start.
      pos = {rr * std::cos(a), 0, rr * std::sin(a)};
      break;
    }
    case Shape::Box:
      dir = Vector3::up();
      pos = {Uniform(-0.5f, 0.5f) * shapeBox.x, Uniform(-0.5f, 0.5f) * shapeBox.y, Uniform(-0.5f, 0.5f) * shapeBox.z};
      break;
  }
  Particle p;
  float speed = Uniform(startSpeed.x, startSpeed.y);
  // World-space particles take the object's pose once, at birth, and do not follow it afterwards.
  if (worldSpace_ && gameObject()) {
    p.position = transform()->TransformPoint(pos);
    p.velocity = transform()->TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  p.lifetime = std::max(0.01f, Uniform(startLifetime.x, startLifetime.y));
  p.size = Uniform(startSize.x, startSize.y);
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Vector3 gravity{0, -9.81f * gravityModifier, 0};
  // Local particles need gravity in the object's axes, or it would tilt along with the object.
  if (!worldSpace_ && gameObject()) gravity = transform()->InverseTransformDirection(gravity);
  // Exponential decay makes two half steps damp as much as one whole step, so drag does not hang
  // on the frame rate.
  float keep = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
  }
  // The dead go before emission, so their places under maxParticles are free for new ones.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    if (burstDue_) {
      Emit(burstCount);
      burstDue_ = false;
    }
    float span = dt;
    // Only the part of the step inside the duration emits: at 4.98 of 5 seconds, a step of 0.05
    // counts as 0.02.
    if (!looping) span = std::min(dt, std::max(0.0f, duration - cycleTime_));
    emitDebt_ += rateOverTime_ * span;
    // The fraction is carried over: 10 a second at 60 frames adds about 0.167 a frame, so a
    // particle comes roughly every sixth frame.
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
      if (looping) {
        cycleTime_ = std::fmod(cycleTime_, std::max(0.001f, duration));
        burstDue_ = burstCount > 0;
      } else {
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine::render
