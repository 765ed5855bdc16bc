/*
 * Keeps a particle trail on the water plane under the followed object and switches it by that
 * object's height. Update calls Play or Stop every frame, so both check each system's state before
 * acting.
 */
#include "game/fishing/WaterSmugge.h"

#include "engine/core/Transform.h"

using engine::Field;

void WaterSmugge::Visit(engine::FieldVisitor& v) {
  Field(v, "particleSystems", particleSystems);
  Field(v, "parentTransform", parentTransform);
  Field(v, "deepRangePlay", deepRangePlay);
}

void WaterSmugge::Start() {
  Stop();
  // Detached, so that the followed object's movement and rotation do not carry the trail along.
  transform()->SetParent(nullptr, true);
}

void WaterSmugge::Update() {
  engine::Transform* followed = parentTransform.get();
  if (!followed) return;
  engine::Vector3 at = followed->position();
  if (InBand(at.y, deepRangePlay)) Play();
  else Stop();
  transform()->SetPositionAndRotation({at.x, 0, at.z}, engine::Quaternion::identity());
}

void WaterSmugge::Play() {
  for (auto& p : particleSystems)
    if (auto* ps = p.get(); ps && !ps->isPlaying()) ps->Play();
}

void WaterSmugge::Stop() {
  for (auto& p : particleSystems)
    if (auto* ps = p.get(); ps && ps->isEmitting()) ps->Stop();
}
