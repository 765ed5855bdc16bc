/*
 * Handles the net's exit through two handlers that are reached by name, so the strings in Awake
 * must match the animation's event and the Invoke call.
 */
#include "game/fishing/Landnet.h"

#include "engine/core/GameObject.h"
#include "game/fishing/PlayerFishingManager.h"

using engine::Field;

void Landnet::Visit(engine::FieldVisitor& v) {
  Field(v, "animator", animator);
  Field(v, "landNetFishContainer", landNetFishContainer);
  Field(v, "fishingManager", fishingManager);
}

void Landnet::Awake() {
  RegisterHandler("HideEvent", [this] { HideEvent(); });
  RegisterHandler("Destroy", [this] { Destroy(); });
}

void Landnet::Start() { rigidbody = gameObject()->GetComponent<engine::Rigidbody>(); }

void Landnet::HideEvent() {
  // The controller is told while the net is still attached; only then is it detached and left to
  // physics.
  if (auto* controller = fishingManager.get()) controller->OnLandNetHide();
  transform()->SetParent(nullptr, true);
  if (engine::Rigidbody* body = rigidbody.get()) body->SetKinematic(false);
  Invoke("Destroy", kLifetimeAfterHide);
}

void Landnet::Destroy() { engine::Destroy(gameObject()); }
