#pragma once
// The location's game panel and the angler of the real templates, with the equipment and accessory windows
// of the real templates, the event system reading the input service, and a scripted finger that presses,
// pulls and lets go where things are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/input/UiInputAdapter.h"
#include "engine/render/Camera.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/equipment/AccessoryLinks.h"
#include "game/panel/equipment/EquipmentItem.h"
#include "game/panel/equipment/EquipmentItemDetail.h"
#include "game/panel/equipment/EquipmentItemDragAndDrop.h"
#include "game/panel/equipment/EquipmentItemSelect.h"
#include "tests/game/panel/PanelLocationFixture.h"

namespace equipmenttest {

using paneltest::Kind;
using Item = PlayerDataManager::PlayerItem;
using ItemPtr = std::shared_ptr<Item>;

// The angler's accessory placement as the windows call it: what was asked, in order.
class AccessoryManagerStandIn : public engine::Component, public AccessoryDragLink, public AccessoryPlacementLink {
 public:
  void CreateAccessoryOnTerrain(const ItemPtr& item, engine::Vector3) override { calls.push_back("place " + item->name); }
  void UseAccessoryOnWater(const ItemPtr& item, engine::Vector3) override { calls.push_back("water " + item->name); }
  void UseAccessory(const ItemPtr& item) override { calls.push_back("use " + item->name); }
  void EndDrag() override { calls.push_back("end"); }
  void DestroyHeldAccessory() override { calls.push_back("destroy held"); }
  void DestroyAccessoryObject(const ItemPtr& item) override {
    calls.push_back("remove " + item->name);
    // The object's own removal takes the item out of every list it was in.
    stillOwnedAtRemoval = false;
    for (auto& owned : PlayerDataManager::instance()->playerItems) stillOwnedAtRemoval |= owned == item;
  }
  std::vector<std::string> calls;
  bool stillOwnedAtRemoval = false;
};

class EquipmentTest : public paneltest::PanelLocationTest {
 public:
  // The window's tiles as they stand, in list order.
  static std::vector<EquipmentItem*> Tiles(engine::Transform* container) {
    std::vector<EquipmentItem*> tiles;
    if (!container) return tiles;
    for (engine::Transform* child : container->children())
      if (auto* tile = child->gameObject()->GetComponent<EquipmentItem>(); tile && !child->gameObject()->isDestroying())
        tiles.push_back(tile);
    return tiles;
  }

 protected:
  void SetUp() override {
    paneltest::PanelLocationTest::SetUp();
    engine::input::InstallUiInput(*env.engine);
    finger = std::make_unique<engine::input::ScriptedInput>();
    // The stand-in takes the place of the angler's own accessory placement, which would answer first.
    while (auto* own = angler->gameObject()->GetComponent<AccessoryDragLink>())
      engine::DestroyImmediate(dynamic_cast<engine::Component*>(own));
    placing = angler->gameObject()->AddComponent<AccessoryManagerStandIn>();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    camera = eye->AddComponent<engine::render::Camera>();
    // The angler's camera manager moves the main camera; these tests hold it still, looking at the angler's
    // hands from behind the right shoulder.
    if (auto* rig = angler->transform()->Find("CameraRig")) rig->gameObject()->SetActive(false);
    eye->transform()->SetPosition({1.2f, 1.9f, -4.6f});
    eye->transform()->LookAt({0, 1.0f, 0});
    Frames(1);
  }
  void TearDown() override { finger.reset(); }

  EquipmentItemSelect* OpenWindow(Kind kind) {
    gamePanel->OpenEquipmentSelectWindow(kind);
    Frames(4);
    engine::GameObject* g = gamePanel->currentEquipmentItemSelect.get();
    return g ? g->GetComponent<EquipmentItemSelect>() : nullptr;
  }
  AccessoryItemSelect* OpenAccessories() {
    gamePanel->OpenAccessoryWindow();
    Frames(4);
    engine::GameObject* g = gamePanel->currentAccessoryItemSelect.get();
    return g ? g->GetComponent<AccessoryItemSelect>() : nullptr;
  }
  static EquipmentItem* TileOf(engine::Transform* container, std::string_view catalogId, bool equipped = false) {
    for (EquipmentItem* tile : Tiles(container))
      if (tile->itemSlot && tile->itemSlot->gameItemUniqueId == catalogId && tile->isEquipedItem == equipped) return tile;
    return nullptr;
  }
  static engine::Vector2 ScreenOf(engine::Transform* t) {
    engine::Vector3 p = t->position();
    return {p.x, p.y};
  }
  static engine::Vector2 ScreenOfWorld(engine::Vector3 world) {
    engine::render::Camera* camera = engine::render::Camera::main();
    EXPECT_NE(camera, nullptr);
    engine::Vector3 p = camera ? camera->WorldToScreenPoint(world) : engine::Vector3{};
    return {p.x, p.y};
  }
  // Presses at `from`, pulls to `to` in steps of 10 pixels, one a frame; `release` lets go there.
  void Pull(engine::Vector2 from, engine::Vector2 to, bool release = true) {
    finger->MoveMouse(from);
    finger->PressMouse();
    Frames(1);
    engine::Vector2 d = to - from;
    int steps = std::max(1, static_cast<int>(d.Magnitude() / 10));
    for (int i = 1; i <= steps; ++i) {
      finger->MoveMouse(from + d * (static_cast<float>(i) / steps));
      Frames(1);
    }
    Frames(2);
    if (release) Release();
  }
  // Presses on the tile, pulls it over the target (which may sway with the hand holding the tackle), lets go.
  void DragOnto(EquipmentItem* tile, engine::Transform* target, bool release = true) {
    Pull(ScreenOf(tile->transform()), ScreenOfWorld(target->position()), false);
    for (int i = 0; i < 3; ++i) {
      finger->MoveMouse(ScreenOfWorld(target->position()));
      Frames(1);
    }
    if (release) Release();
  }
  void Release() {
    finger->ReleaseMouse();
    Frames(2);
  }
  void Tap(engine::Vector2 at) {
    finger->MoveMouse(at);
    finger->PressMouse();
    Frames(1);
    finger->ReleaseMouse();
    Frames(2);
  }
  // The ghost the angler shows now, after its frames of making.
  EquipmentDropItemTarget* Ghost(int limit = 10) {
    for (int i = 0; i < limit && !angler->currentItemGhost.get(); ++i) Frames(1);
    return angler->currentItemGhost.get();
  }
  ItemPtr Owned(std::string_view catalogId) const {
    for (auto& item : records->playerItems)
      if (item->gameItemUniqueId == catalogId) return item;
    return nullptr;
  }
  ItemPtr AddOwned(Kind kind, const char* catalogId, float amount = 1) {
    auto item = store->FindGameItem(kind, catalogId);
    EXPECT_NE(item, nullptr) << catalogId;
    records->AddGameItemToInventory(*item);
    auto owned = Owned(catalogId);
    if (owned) owned->amount = amount;
    return owned;
  }
  void FillFloatSetWithoutHook(int index) {
    FillSet(index, {{Kind::Rod, "rod_float_starter_360"}, {Kind::Reel, "reel_std_1000"}, {Kind::Line, "line_mono_012"},
                    {Kind::Float, "float_waggler_1g"}, {Kind::Weight, "weight_ball_1g"}});
  }

  std::unique_ptr<engine::input::ScriptedInput> finger;
  engine::render::Camera* camera = nullptr;
  AccessoryManagerStandIn* placing = nullptr;
};

}  // namespace equipmenttest
