#pragma once
// The bank by the water of the panel's tests (the bank's top at y = 0.5 for z < 0, the water's surface at
// y = 0) with a bottom 1.5 m under the water, the angler and the game panel of the real templates, a still
// main camera behind the angler, the interface reading the input service, and the angler's own accessory
// placement. Accessories come from the real catalog and its templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/input/UiInputAdapter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ThirdPersonController.h"
#include "engine/render/Camera.h"
#include "game/fishing/accessories/AccessoryDropItem.h"
#include "game/fishing/accessories/FishNet.h"
#include "game/fishing/accessories/PlayerAccessoryManager.h"
#include "game/fishing/accessories/RodPod.h"
#include "game/fishing/accessories/Signalizer.h"
#include "game/panel/FishNetInfoUI.h"
#include "tests/game/panel/PanelLocationFixture.h"

namespace accessorytest {

using paneltest::Kind;
using Item = PlayerDataManager::PlayerItem;
using ItemPtr = std::shared_ptr<Item>;
using Ostrel::player::PlayerAccessoryManager;
using engine::Vector3;

class AccessoryTest : public paneltest::PanelLocationTest {
 protected:
  void SetUp() override {
    paneltest::PanelLocationTest::SetUp();
    engine::input::InstallUiInput(*env.engine);
    finger = std::make_unique<engine::input::ScriptedInput>();
    engine::GameObject* bottom = engine::GameObject::Create("Bottom");
    bottom->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    bottom->transform()->SetPosition({0, -2.5f, 20});
    bottom->AddComponent<engine::BoxCollider>()->SetSize({60, 2, 40});
    // The angler's camera manager moves the main camera; these tests hold it still behind him.
    if (auto* rig = angler->transform()->Find("CameraRig")) rig->gameObject()->SetActive(false);
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    camera = eye->AddComponent<engine::render::Camera>();
    eye->transform()->SetPosition({0.6f, 2.2f, -5.0f});
    eye->transform()->LookAt({0, 0.6f, 0.5f});
    placement = angler->gameObject()->GetComponent<PlayerAccessoryManager>();
    ASSERT_NE(placement, nullptr) << "the angler's template carries its accessory placement";
    Frames(1);
  }
  void TearDown() override { finger.reset(); }

  // The angler turned to `yaw` degrees about the vertical, as his controller turns him.
  void Face(float yaw) {
    angler->gameObject()->GetComponent<engine::ThirdPersonController>()->SetRotation(engine::Quaternion::Euler({0, yaw, 0}));
    Frames(1);
  }
  // A new inventory entry of that catalog item, the very record the inventory holds.
  ItemPtr Own(Kind kind, const char* catalogId) {
    auto item = store->FindGameItem(kind, catalogId);
    EXPECT_NE(item, nullptr) << catalogId;
    if (!item) return nullptr;
    records->AddGameItemToInventory(*item);
    return records->playerItems.back();
  }
  bool Owned(const ItemPtr& item) const {
    for (auto& owned : records->playerItems)
      if (owned == item) return true;
    return false;
  }
  // A drag of the item to `point` and its release there, as the accessory window's drag does it: a step of
  // placing every frame, the end when the finger lifts.
  AccessoryDropItem* Place(const ItemPtr& item, Vector3 point) {
    for (int i = 0; i < 3; ++i) {
      placement->CreateAccessoryOnTerrain(item, point);
      Frames(1);
    }
    AccessoryDropItem* held = placement->currentHeldAccessory.get();
    placement->EndDrag();
    Frames(1);
    return held;
  }
  RodPod* PlaceSupport(const ItemPtr& item, Vector3 point = {0, 0.5f, -0.8f}) {
    AccessoryDropItem* placed = Place(item, point);
    return placed ? placed->gameObject()->GetComponent<RodPod>() : nullptr;
  }
  // Set `set` rigged with a float rod, taken up and laid on place `place` of the support.
  Rod* LayRod(RodPod* pod, int set, int place) {
    FillFloatSet(set);
    Select(set);
    Rod* rod = RiggedRod(20);
    EXPECT_NE(rod, nullptr);
    // The last hand-over's animation plays out first: no other starts while it does.
    for (int i = 0; i < 120 && angler->CheckIsDropGetAnimationPlay(); ++i) Frames(1);
    Frames(2);
    EXPECT_TRUE(pod->isValidAngle) << "the angler stands at the support";
    pod->DropRod(place);
    Frames(40);
    return rod;
  }
  int Count(std::string_view typeName) const {
    int n = 0;
    for (auto& g : engine::World::current().objects())
      if (g && !g->isDestroying() && g->GetComponentByTypeName(typeName)) ++n;
    return n;
  }

  std::unique_ptr<engine::input::ScriptedInput> finger;
  engine::render::Camera* camera = nullptr;
  PlayerAccessoryManager* placement = nullptr;
};

}  // namespace accessorytest
