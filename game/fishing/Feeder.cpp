#include "game/fishing/Feeder.h"

#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Rod.h"

using engine::Field;

void Feeder::Visit(engine::FieldVisitor& v) {
  TacklePiece::Visit(v);
  Field(v, "groundBait", groundBait);
  Field(v, "currentRod", currentRod);
  Field(v, "currentItemGhost", currentItemGhost);
  Field(v, "currentItemGhostGroundbait", currentItemGhostGroundbait);
  Field(v, "renderers", renderers);
  Field(v, "rendererGroundbait", rendererGroundbait);
}

void Feeder::Awake() { RegisterHandler("GroundBaitController", [this] { GroundBaitController(); }); }

void Feeder::Start() {
  TacklePiece::Start();
  if (EquipmentDropItemTarget* ghost = currentItemGhostGroundbait.get()) ghost->DisableRenderers();
  InvokeRepeating("GroundBaitController", 1.0f, 1.0f);
}


// The groundbait in the feeder is not used up while fishing: the tick only keeps the slot's button fresh
// while the feeder lies in the water with groundbait in it.
void Feeder::GroundBaitController() {
  Rod* rod = currentRod.get();
  if (!rod || transform()->position().y > 0 || !rod->assignGroundbait.get()) return;
  ++ticks_;
  Ostrel::player::PlayerManager* angler = rod->playerManager.get();
  if (GamePanelLink* panel = angler ? angler->GetGamePanel() : nullptr) panel->RefreshSetItemButtonByIndex(9);
}
