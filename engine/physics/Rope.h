#pragma once
// A line of Verlet particles hanging between two ends: the first particle is tied to a transform (the rod
// tip), the last to a body (the line's end). Its positions feed a line renderer. The rope only draws the
// line: it follows its ends and never pulls on them; the joints hold the line's physics.
//
// Each step the rope's rest length is lengthMultiplier times the distance between its ends, shared by the
// segments. `stiffness` is how firmly the segments keep that length: 1 makes an inextensible line, less lets
// it give and sag under its weight (0.02 hangs loosely). A multiplier below 1 also pulls the particles onto
// the straight line between the ends by stiffness x (1 - multiplier) each step, so a multiplier of 0 with
// stiffness 1 draws a taut line.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/physics/detail/RopeSolver.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Rope final : public Component {
 public:
  ENGINE_TYPE_NAME("Rope")
  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  int particleCount() const { return static_cast<int>(positions_.size()); }
  // Rebuilds the particles, all at the first end (or the rope's own position) and at rest.
  void SetParticleCount(int count);
  const std::vector<Vector3>& positions() const { return positions_; }
  const std::vector<Vector3>& velocities() const { return velocities_; }
  void SetParticle(int index, Vector3 position, Vector3 velocity);
  // Every particle at one point with no velocity (a new line at the rod tip).
  void ResetParticles(Vector3 position);
  // Snaps the end particles to their ends now, without a step (after the rod blank bends, say).
  void RefreshEnds();

  float stiffness() const { return stiffness_; }
  void SetStiffness(float stiffness) { stiffness_ = stiffness; }
  float lengthMultiplier() const { return lengthMultiplier_; }
  void SetLengthMultiplier(float multiplier) { lengthMultiplier_ = multiplier < 0.0f ? 0.0f : multiplier; }
  // The name of the material the line is drawn with.
  const std::string& material() const { return material_; }
  void SetMaterial(std::string material) { material_ = std::move(material); }

  Transform* firstConnection() const { return firstConnection_.get(); }
  void SetFirstConnection(Transform* t) { firstConnection_ = t; }
  Rigidbody* lastBody() const { return lastBody_.get(); }
  void SetLastBody(Rigidbody* body) { lastBody_ = body; }

  // One step of the rope; the physics world calls it after the bodies have moved.
  void Simulate(float dt, Vector3 gravity);

  int iterations = 3;         // passes over the whole line per step
  float damping = 0.1f;       // share of the velocity lost per step
  float gravityScale = 1.0f;
  // The rest length when the rope has no ends to measure between.
  float length = 1.0f;

 private:
  bool EndPositions(Vector3& first, Vector3& last, bool& hasFirst, bool& hasLast) const;
  int32_t particleCount_ = 20;
  float stiffness_ = 1.0f;
  float lengthMultiplier_ = 1.0f;
  std::string material_;
  Ref<Transform> firstConnection_;
  Ref<Rigidbody> lastBody_;
  std::vector<Vector3> positions_;
  std::vector<Vector3> previous_;
  std::vector<Vector3> velocities_;
  detail::RopeScratch scratch_;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
