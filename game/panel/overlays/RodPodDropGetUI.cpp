/*
 * Shows and serves the put-down and take-up arrows of one rod place. Setup binds the widget to a
 * support and a place index; until then Update returns early. Each Update moves the widget to the
 * place's front rest, then works out from the distance, the place and the hands which arrow is on.
 * A press does not work this out again: it acts on the arrow that is active, so what the player
 * sees is what happens.
 */
#include "game/panel/overlays/RodPodDropGetUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Rod.h"
#include "game/fishing/accessories/RodPod.h"
#include "game/panel/GamePanel.h"
#include "game/panel/overlays/OverlayLinks.h"

using engine::Field;
using engine::Vector3;

void RodPodDropGetUI::Visit(engine::FieldVisitor& v) { Field(v, "arrowActionImage", arrowActionImage); }

void RodPodDropGetUI::Awake() { RegisterHandler("DropGetActionButton", [this] { DropGetActionButton(); }); }

void RodPodDropGetUI::Setup(RodPod* rodPod, engine::Transform* rodContainer, int indexOfContainer) {
  currentRodPod = rodPod;
  currentRodContainer = rodContainer;
  indexOfRodContiner = indexOfContainer;
}

// The limit itself is out of range: 4.9 can show an arrow, 5.0 gives -1. Two rods or none also
// give -1, since neither action is possible. For example, at 3 m a held rod and an empty place
// give 0, put down.
int RodPodDropGetUI::ArrowFor(float distance, bool placeHoldsRod, bool handsHoldRod) {
  if (distance >= kShowWithin) return -1;
  if (placeHoldsRod && !handsHoldRod) return static_cast<int>(kTakeUp);
  if (!placeHoldsRod && handsHoldRod) return static_cast<int>(kPutDown);
  return -1;
}

bool RodPodDropGetUI::ArrowOn(size_t index) const {
  engine::ui::Image* arrow = index < arrowActionImage.size() ? arrowActionImage[index].get() : nullptr;
  return arrow && arrow->gameObject()->activeSelf();
}

void RodPodDropGetUI::SetArrow(size_t index, bool on) {
  engine::ui::Image* arrow = index < arrowActionImage.size() ? arrowActionImage[index].get() : nullptr;
  // The state is compared first, so SetActive is called only on a change although Update asks
  // every frame.
  if (arrow && arrow->gameObject()->activeSelf() != on) arrow->gameObject()->SetActive(on);
}

engine::ui::Image* RodPodDropGetUI::GetActiveArrowActionImage() const {
  for (size_t i = 0; i < arrowActionImage.size(); ++i)
    if (ArrowOn(i)) return arrowActionImage[i].get();
  return nullptr;
}

void RodPodDropGetUI::Update() {
  engine::render::Camera* camera = engine::render::Camera::main();
  RodPod* pod = currentRodPod.get();
  if (!camera || !pod || !currentRodContainer.get()) return;
  // A negative index turns into a huge size_t here, so the size checks below reject it together
  // with indices past the end.
  const size_t index = static_cast<size_t>(indexOfRodContiner);
  if (index < pod->frontRodHandle.size())
    if (auto* rest = pod->frontRodHandle[index].get()) {
      Vector3 p = camera->WorldToScreenPoint(rest->transform()->position() + Vector3::up() * 0.1f);
      transform()->SetPosition({p.x, p.y, 0});
    }
  const bool placeHoldsRod = index < pod->GetRodsList().size() && pod->GetRodsList()[index].get();
  Ostrel::player::PlayerManager* angler = pod->Angler();
  const bool handsHoldRod = angler && angler->assignRod.get();
  // Measured from the angler the camera follows: the fishing view stands the camera farther than 5 m from a
  // support at the angler's feet, and a cast rod must still be put down there.
  engine::Transform* from = angler ? angler->transform() : camera->transform();
  int arrow = ArrowFor(Vector3::Distance(from->position(), pod->transform()->position()), placeHoldsRod, handsHoldRod);
  // Both arrows are set from the one result, so they are never left on together; -1 matches
  // neither and turns both off.
  SetArrow(kPutDown, arrow == static_cast<int>(kPutDown));
  SetArrow(kTakeUp, arrow == static_cast<int>(kTakeUp));
}

void RodPodDropGetUI::DropGetActionButton() {
  if (GamePanel::TutorialRuns()) {
    GameManager* hub = GameManager::Instance();
    // The tutorial manager is asked only if it implements the gate interface; otherwise the press
    // goes through even while a tutorial runs.
    auto* gates = hub ? dynamic_cast<RodSupportTutorialGates*>(hub->tutorialManager.get()) : nullptr;
    if (gates && gates->CheckIsBlockedRodSupportAction()) return;
  }
  engine::Log::Info("Wcisnieto akcje RodPod");
  RodPod* pod = currentRodPod.get();
  if (!pod) return;
  if (ArrowOn(kPutDown)) pod->DropRod(indexOfRodContiner);
  else if (ArrowOn(kTakeUp)) pod->GetRod(indexOfRodContiner);
}
