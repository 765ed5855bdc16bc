/*
 * Keeps a hooked fish's marker over it on the screen and its distance text current. Update moves
 * the marker and FixedUpdate rewrites the text, and both reach the fish through the rod anew, so
 * neither holds on to an old one. SetCurrentRod has to come before the first Update, since a
 * marker without a rod destroys itself there.
 */
#include "game/fishing/fish/FishPointerDistance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/fishing/Rod.h"

void FishPointerDistance::Visit(engine::FieldVisitor& v) { engine::Field(v, "distanceText", distanceText); }

void FishPointerDistance::SetCurrentRod(Rod* rod) { currentRod = rod; }

void FishPointerDistance::Update() {
  Rod* rod = currentRod.get();
  engine::Component* fish = rod ? rod->currentFish.get() : nullptr;
  if (!fish) {
    engine::Destroy(gameObject());
    return;
  }
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera) return;
  engine::Vector3 at = fish->transform()->position();
  engine::Vector3 screen = camera->WorldToScreenPoint({at.x, 0, at.z});
  transform()->SetPosition({screen.x, screen.y, 0});
}

void FishPointerDistance::FixedUpdate() {
  Rod* rod = currentRod.get();
  engine::Component* fish = rod ? rod->currentFish.get() : nullptr;
  engine::ui::Text* text = distanceText.get();
  GameManager* hub = GameManager::Instance();
  // Only Update removes the marker; here a missing fish just leaves the text unchanged.
  if (!fish || !text || !hub) return;
  float distance = engine::Vector3::Distance(rod->GetStartLinePointPosition(), fish->transform()->position());
  text->SetText(hub->ConvertDistanceWithUnit(distance, "F1"));
}
