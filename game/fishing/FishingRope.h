#pragma once
// The physical fishing line the rod builds from its line template: the rope that draws the main line from
// the rod tip to its end, and the line's containers, small bodies that hang on spring joints. Container 0
// is the end of the main line: its joint hangs on the rod tip and its maximum distance is the line let out.
// The float and the lure hang on it. Container 1 holds the hook (and so the bait); its maximum distance is
// the line between container 0 and the hook. Container 2 holds the feeder. Containers 1 and 2 may be
// missing. The sinker hangs at `weightContainer`.
//
// Short branch ropes (to the hook, to the feeder) are drawn only while their container carries a piece.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/physics/ChainIK.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/LineRenderer.h"

class Line;
class Rod;

class FishingRope : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishingRope")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::Ref<engine::Rope> currentRope;
  engine::Ref<engine::Rope> currentFeederRope;
  engine::Ref<engine::Transform> firstRopeConnection;
  std::vector<engine::Ref<engine::SpringJoint>> ropeConatinersJoint;
  std::vector<engine::Ref<engine::Rigidbody>> ropeConatinersRigidbody;
  engine::Ref<engine::Transform> weightContainer;
  engine::Ref<Rod> currentRod;
  engine::Ref<engine::render::LineRenderer> lineRenderer;
  // The branch from container 0 down to the hook (authored, optional).
  engine::Ref<engine::Rope> currentHookRope;

  // Ties the line to the rod tip: the first particle on the tip, container 0 hanging on the tip's body,
  // every container at the tip and loose in the scene, every particle at the tip at rest.
  void SetupFishingRope(engine::Transform* connectionToRod, Rod* rod, Line* line);
  void SetContainersPosition(engine::Vector3 position);
  void SetContainersParent(engine::Transform* parent);
  void SetupLineRenderer(Line* line);
  // The line and everything on it go: the containers (no longer its children) and the pieces hanging there.
  void DestroyRope();
  // After the rod's bend solver each frame: the drawn line from the spool through the guides to the tip,
  // then the rope's stiffness by the tension.
  void OnPostUpdate();
  void ControllerLineRenderer();
  void StifnesLine();

  // Container i's joint and body, or nothing.
  engine::SpringJoint* GetContainerJoint(int index) const;
  engine::Rigidbody* GetContainerBody(int index) const;
  // The stiffness and length multiplier of the main rope at a tension (slack below 0).
  static void StiffnessForTension(float tension, float& stiffness, float& lengthMultiplier);

 private:
  void CollectBodies();
  void DrawRope(engine::Rope* rope, engine::render::LineRenderer* renderer, bool visible);
  int postUpdateId_ = 0;
  engine::Ref<engine::ChainIK> subscribedTo_;
  std::vector<engine::Ref<engine::GameObject>> containerObjects_;
};
