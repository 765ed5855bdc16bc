#pragma once
// A spring between the two anchors that acts only while their distance is outside [minDistance,
// maxDistance]: beyond the maximum it pulls them together, below the minimum it pushes them apart, in
// between it does nothing. The fishing line's ends hang on these. The spring is solved implicitly, so stiff
// springs on light bodies stay steady at the fixed step.
#include "engine/physics/Joint.h"

namespace engine {

class SpringJoint final : public Joint {
 public:
  ENGINE_TYPE_NAME("SpringJoint")
  void Visit(FieldVisitor& v) override;

  // Newtons per metre of stretch, and newton-seconds per metre of stretching speed.
  float spring() const { return spring_; }
  void SetSpring(float spring);
  float damper() const { return damper_; }
  void SetDamper(float damper);
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float distance);
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float distance);

  // The anchors' distance as last simulated.
  float currentDistance() const;

 private:
  float spring_ = 10.0f;
  float damper_ = 0.2f;
  float minDistance_ = 0.0f;
  float maxDistance_ = 0.0f;
};

}  // namespace engine
