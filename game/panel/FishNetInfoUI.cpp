/*
 * Keeps a widget placed over a keep net in the world and draws its condition and load from
 * playerItem. Start draws it once; after that Update moves it every frame but redraws it only when
 * an open screen has closed. The button hands the item to an accessory placement, which takes the
 * net up.
 */
#include "game/panel/FishNetInfoUI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/panel/ConditionBar.h"
#include "game/panel/GamePanel.h"
#include "game/panel/PanelLinks.h"

using engine::Field;

void FishNetInfoUI::Visit(engine::FieldVisitor& v) {
  Field(v, "progressCapacityImage", progressCapacityImage);
  Field(v, "progressConditionImage", progressConditionImage);
  Field(v, "capacityText", capacityText);
  Field(v, "progressColors", progressColors);
}

void FishNetInfoUI::Awake() { RegisterHandler("UnUseFishNet", [this] { UnUseFishNet(); }); }

void FishNetInfoUI::Start() { Refresh(); }

void FishNetInfoUI::Refresh() {
  if (!playerItem) return;
  ConditionBar::Show(progressConditionImage.get(), playerItem->condition, progressColors);
  GameManager* hub = GameManager::Instance();
  auto net = playerItem->GetGameItem();
  float held = playerItem->GetAllFishWeight();
  float capacity = net ? net->fishNetItemDetail.weight : 0;
  if (auto* t = capacityText.get(); t && hub)
    t->SetText(hub->ConvertWeight(held, "F2") + " / " + hub->ConvertWeight(capacity, "F2"));
  engine::ui::Image* fill = progressCapacityImage.get();
  if (!fill) return;
  // Holding 5 of 20 fills 0.25. A capacity of 0 avoids the division: full if anything is held,
  // else empty.
  fill->SetFillAmount(capacity > 0 ? std::clamp(held / capacity, 0.0f, 1.0f) : (held > 0 ? 1.0f : 0.0f));
  // An empty net has no band, so the fill keeps its last colour.
  int band = ConditionBar::CapacityBandIndex(held, capacity, progressColors.size());
  if (band >= 0) fill->SetColor(progressColors[static_cast<size_t>(band)]);
}

void FishNetInfoUI::Update() {
  engine::render::Camera* camera = engine::render::Camera::main();
  engine::Component* net = currentFishNet.get();
  // No camera skips the refresh check too, but forceRefresh keeps its value for a later frame.
  if (!camera) return;
  if (net) {
    engine::Vector3 screen = camera->WorldToScreenPoint(net->transform()->position());
    transform()->SetPosition({screen.x, screen.y, 0});
  }
  GameManager* hub = GameManager::Instance();
  if (hub && hub->IsScreenOpen()) {
    // The flag is only raised while the screen is open; the redraw waits for the first frame after
    // it closes.
    forceRefresh = true;
  } else if (forceRefresh) {
    forceRefresh = false;
    Refresh();
  }
}

void FishNetInfoUI::UnUseFishNet() {
  if (GamePanel::TutorialRuns()) return;
  if (GamePanel* panel = gamePanel.get()) panel->PlayOneShot(GameSounds::Clips::DropItemToEquipment, 0.2f);
  for (auto* placement : engine::Engine::Get().world().FindObjectsOfType<AccessoryPlacementLink>()) {
    placement->DestroyAccessoryObject(playerItem);
    break;
  }
}
