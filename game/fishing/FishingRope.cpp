#include "game/fishing/FishingRope.h"

#include "game/fishing/Line.h"
#include "game/fishing/Rod.h"

using engine::Field;

void FishingRope::Visit(engine::FieldVisitor& v) {
  Field(v, "currentRope", currentRope);
  Field(v, "currentFeederRope", currentFeederRope);
  Field(v, "firstRopeConnection", firstRopeConnection);
  Field(v, "ropeConatinersJoint", ropeConatinersJoint);
  Field(v, "weightContainer", weightContainer);
  Field(v, "currentRod", currentRod);
  Field(v, "lineRenderer", lineRenderer);
  Field(v, "currentHookRope", currentHookRope);
}

void FishingRope::Start() {}
void FishingRope::Update() {}
void FishingRope::OnDestroy() {}
void FishingRope::SetupFishingRope(engine::Transform*, Rod*, Line*) {}
void FishingRope::SetContainersPosition(engine::Vector3) {}
void FishingRope::SetContainersParent(engine::Transform*) {}
void FishingRope::SetupLineRenderer(Line*) {}
void FishingRope::DestroyRope() {}
void FishingRope::OnPostUpdate() {}
void FishingRope::ControllerLineRenderer() {}
void FishingRope::StifnesLine() {}
engine::SpringJoint* FishingRope::GetContainerJoint(int) const { return nullptr; }
engine::Rigidbody* FishingRope::GetContainerBody(int) const { return nullptr; }
void FishingRope::StiffnessForTension(float, float&, float&) {}
void FishingRope::CollectBodies() {}
void FishingRope::DrawRope(engine::Rope*, engine::render::LineRenderer*, bool) {}
