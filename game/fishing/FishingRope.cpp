/*
 * Ties the main line and its branches to a rod and redraws them after the rod's bend solver, or
 * from Update when no solver is subscribed. The containers are collected once into lists of bodies
 * and objects that run parallel to the joints, and placing, unparenting and destroying them go
 * through the object list. Each pass draws the line from reel to tip, sets the main rope's
 * stiffness from the rod's tension, and then draws the ropes.
 */
#include "game/fishing/FishingRope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/fishing/Line.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"

using engine::Field;

namespace {
// One width for the main line and the branch ropes, so they look like a single line where they
// meet.
constexpr float kLineWidth = 0.002f;
}  // namespace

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

void FishingRope::CollectBodies() {
  // Start and SetupFishingRope both call this, and whichever runs first fills the lists. Joints
  // added afterwards are not picked up.
  if (!ropeConatinersRigidbody.empty()) return;
  for (auto& j : ropeConatinersJoint) {
    engine::SpringJoint* joint = j.get();
    // A missing joint still adds null entries, so index i stays container i in all three lists.
    ropeConatinersRigidbody.emplace_back(joint ? joint->gameObject()->GetComponent<engine::Rigidbody>() : nullptr);
    containerObjects_.emplace_back(joint ? joint->gameObject() : nullptr);
  }
}

void FishingRope::Start() {
  CollectBodies();
  Rod* rod = currentRod.get();
  engine::ChainIK* solver = rod ? rod->cCDIK.get() : nullptr;
  // A nonzero id means the callback is already registered; a second one would draw the line twice
  // a frame.
  if (!solver || postUpdateId_) return;
  // Owned by this line: a destroyed line gets no further calls.
  postUpdateId_ = solver->AddPostUpdate([this] { OnPostUpdate(); }, this);
  subscribedTo_ = solver;
}

void FishingRope::Update() {
  // Without a bend solver nothing calls the drawing; the line still follows the rod.
  if (!subscribedTo_.get()) OnPostUpdate();
}

void FishingRope::OnDestroy() {
  // The solver remembered at subscription is asked, not the rod's current one, because currentRod
  // may have been changed since.
  if (engine::ChainIK* solver = subscribedTo_.get()) solver->RemovePostUpdate(postUpdateId_);
  // The containers left the line's tree when it was tied to the rod; they, and what hangs on them, go
  // with it.
  for (auto& c : containerObjects_)
    if (engine::GameObject* g = c.get(); g && !g->isDestroying()) engine::Destroy(g);
}

engine::SpringJoint* FishingRope::GetContainerJoint(int index) const {
  return index >= 0 && static_cast<size_t>(index) < ropeConatinersJoint.size() ? ropeConatinersJoint[index].get()
                                                                              : nullptr;
}

engine::Rigidbody* FishingRope::GetContainerBody(int index) const {
  if (index >= 0 && static_cast<size_t>(index) < ropeConatinersRigidbody.size())
    return ropeConatinersRigidbody[index].get();
  // Before CollectBodies has run the body list is empty, so the body is looked up through the
  // joint. An index outside the joints gives null here too.
  engine::SpringJoint* joint = GetContainerJoint(index);
  return joint ? joint->gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
}

void FishingRope::SetupFishingRope(engine::Transform* connectionToRod, Rod* rod, Line* line) {
  // Must come first: the placing and unparenting below work on the collected objects and would do
  // nothing with an empty list.
  CollectBodies();
  currentRod = rod;
  firstRopeConnection = connectionToRod;
  // Without a rod tip the whole line gathers at its own position.
  engine::Vector3 tip = connectionToRod ? connectionToRod->position() : transform()->position();
  if (engine::Rope* rope = currentRope.get()) rope->SetFirstConnection(connectionToRod);
  if (engine::SpringJoint* joint = GetContainerJoint(0); joint && connectionToRod)
    joint->SetConnectedBody(connectionToRod->gameObject()->GetComponent<engine::Rigidbody>());
  SetContainersPosition(tip);
  SetContainersParent(nullptr);
  for (engine::Rope* rope : {currentRope.get(), currentFeederRope.get(), currentHookRope.get()}) {
    if (!rope) continue;
    // Starting every particle at the same point as the containers keeps the ropes from being
    // stretched between old and new places.
    rope->ResetParticles(tip);
    if (line) rope->SetMaterial(line->lineMaterial.name);
  }
  SetupLineRenderer(line);
}

void FishingRope::SetContainersPosition(engine::Vector3 position) {
  for (auto& c : containerObjects_) {
    engine::GameObject* g = c.get();
    if (!g) continue;
    g->transform()->SetPosition(position);
    if (auto* body = g->GetComponent<engine::Rigidbody>()) {
      // The body is moved together with the transform and its velocity cleared, so that no speed
      // from before the move carries the container away from the tip.
      body->MovePosition(position);
      body->SetVelocity(engine::Vector3::zero());
    }
  }
}

void FishingRope::SetContainersParent(engine::Transform* parent) {
  for (auto& c : containerObjects_)
    if (engine::GameObject* g = c.get()) g->transform()->SetParent(parent, true);
}

void FishingRope::SetupLineRenderer(Line* line) {
  engine::render::LineRenderer* drawn = lineRenderer.get();
  if (!drawn) drawn = gameObject()->AddComponent<engine::render::LineRenderer>();
  // Stored so that a repeated setup reuses the added renderer instead of adding another.
  lineRenderer = drawn;
  std::shared_ptr<engine::render::Material> material = line ? line->GetLineMaterial() : nullptr;
  auto setUp = [&](engine::render::LineRenderer* r) {
    if (!r) return;
    r->startWidth = r->endWidth = kLineWidth;
    r->useWorldSpace = true;
    // Without a line material each renderer keeps the one it has, while width and space are still
    // set.
    if (material) r->SetMaterial(material);
  };
  setUp(drawn);
  for (engine::Rope* rope : {currentRope.get(), currentFeederRope.get(), currentHookRope.get()})
    if (rope) setUp(rope->gameObject()->GetComponent<engine::render::LineRenderer>());
}

// Destroying the line leads on to OnDestroy, which passes over containers that are already being
// destroyed.
void FishingRope::DestroyRope() {
  for (auto& c : containerObjects_)
    if (engine::GameObject* g = c.get()) engine::Destroy(g);
  engine::Destroy(gameObject());
}

void FishingRope::OnPostUpdate() {
  ControllerLineRenderer();
  StifnesLine();
  // The ropes' particles, on their own line renderers; a branch shows only while it carries a piece.
  auto carries = [this](int container) {
    engine::SpringJoint* joint = GetContainerJoint(container);
    return joint && joint->transform()->childCount() > 0;
  };
  // The main rope is drawn whether or not anything hangs on it; the two branches depend on their
  // container having a child.
  DrawRope(currentRope.get(), nullptr, true);
  DrawRope(currentHookRope.get(), nullptr, carries(1));
  DrawRope(currentFeederRope.get(), nullptr, carries(2));
}

void FishingRope::DrawRope(engine::Rope* rope, engine::render::LineRenderer* renderer, bool visible) {
  if (!rope) return;
  // A null renderer stands for the one on the rope's own object.
  if (!renderer) renderer = rope->gameObject()->GetComponent<engine::render::LineRenderer>();
  if (!renderer) return;
  // Switched before the early return, so that a branch whose piece was taken off disappears
  // instead of keeping its last points.
  if (renderer->enabled() != visible) renderer->SetEnabled(visible);
  if (!visible) return;
  rope->RefreshEnds();
  renderer->SetPositions(rope->positions());
}

void FishingRope::ControllerLineRenderer() {
  engine::render::LineRenderer* drawn = lineRenderer.get();
  Rod* rod = currentRod.get();
  Reel* reel = rod ? rod->assignReel.get() : nullptr;
  if (!drawn || !reel) return;
  const auto& rodPoints = rod->GetLinePoints();
  const auto& reelPoints = reel->GetLinePoints();
  // With too few points the previously drawn line stays as it was.
  if (rodPoints.empty() || reelPoints.size() < 2) return;
  auto at = [](const engine::Ref<engine::Transform>& t) { return t.get() ? t->position() : engine::Vector3::zero(); };
  std::vector<engine::Vector3> points;
  points.reserve(rodPoints.size() + 2);
  points.push_back(at(reelPoints[0]));
  // While isFinger is set the line runs over the third reel point; a reel with only two points
  // uses the second either way.
  points.push_back(at(reel->isFinger && reelPoints.size() > 2 ? reelPoints[2] : reelPoints[1]));
  // The rod's points follow in list order after the two from the reel, so five rod points give a
  // line of seven.
  for (auto& p : rodPoints) points.push_back(at(p));
  drawn->SetPositions(std::move(points));
}

void FishingRope::StiffnessForTension(float tension, float& stiffness, float& lengthMultiplier) {
  if (tension < 0) {
    // Slack softens the rope: a tension of -0.25 gives 1.02 - 0.5 = 0.52. From -0.5 downwards the
    // min holds the subtracted part at 1, so stiffness stops at 0.02 and does not reach zero.
    stiffness = 1.02f - std::min(2.0f * std::abs(tension), 1.0f);
    lengthMultiplier = 1;
  } else {
    // A tension of exactly 0 counts as taut, so the length multiplier jumps from 1 to 0 there
    // instead of blending.
    stiffness = 1;
    lengthMultiplier = 0;
  }
}

void FishingRope::StifnesLine() {
  engine::Rope* rope = currentRope.get();
  Rod* rod = currentRod.get();
  // Without a rod there is no tension to read, and the rope keeps its last stiffness and
  // multiplier.
  if (!rope || !rod) return;
  float stiffness, multiplier;
  StiffnessForTension(rod->currentLineTension, stiffness, multiplier);
  rope->SetStiffness(stiffness);
  rope->SetLengthMultiplier(multiplier);
}
