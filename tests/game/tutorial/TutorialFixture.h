#pragma once
// The tutorial of the real template on a small bank by the water, with the real angler and game panel and
// the lesson set-up the location uses. Its markers stand where the lessons of a test need them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/EngineAccess.h"
#include "engine/core/Template.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/JsonHelper.h"
#include "game/core/MessageBox.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/tutorial/TutorialPointer.h"
#include "tests/game/panel/PanelLocationFixture.h"

namespace tutorialtest {

using Ostrel::tutorial::TutorialManager;
using Ostrel::tutorial::TutorialPointer;
using Ostrel::tutorial::TutorialState;
using PointerMode = TutorialPointer::PointerMode;
using Kind = StoreManager::ItemType;
using Ostrel::player::PlayerManager;

class TutorialTest : public paneltest::PanelLocationTest {
 protected:
  void SetUp() override {
    paneltest::PanelLocationTest::SetUp();
    engine::GameObject* root = engine::Instantiate("UI/Tutorial/Tutorial");
    ASSERT_NE(root, nullptr);
    engine::GameObject* markers = engine::GameObject::Create("Markers");
    markers->transform()->SetParent(root->transform(), false);
    // The angler stands at (0, 0.55, -2) facing the water (+z).
    Marker(markers, "Walk", {2, 0.55f, -2});
    Marker(markers, "KeepNet", {1, 0, 0.5f});
    Marker(markers, "CastFloat", {0, 0, 10});
    Marker(markers, "CastLure", {-2, 0, 12});
    Marker(markers, "BankSpot", {-3, 0.55f, -2});
    Marker(markers, "RodSupport", {-2.6f, 0.55f, -1.5f});
    Marker(markers, "CastFeeder", {-3, 0, 15});
    Marker(markers, "Slingshot", {-1, 0, 15});
    Marker(markers, "FishFinder", {-3, 0, 6});
    Marker(markers, "FinderDrop", {-3, 0, 3});
    Marker(markers, "Release", {-4, 0.55f, -1});
    tutorial = root->GetComponent<TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    Frames(1);
  }
  static engine::GameObject* Marker(engine::GameObject* parent, const std::string& name, engine::Vector3 at) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetPosition(at);
    return g;
  }
  engine::SettingsStore* Store() const { return env.services.settings; }
  // The start question's box, once it shows (it waits 2 s of real time).
  MessageBox* Question() {
    for (int i = 0; i < 60 * 5; ++i) {
      if (MessageBox* box = GameManager::Instance()->currentMessageBox.get(); box && !box->closing()) return box;
      Frames(1);
    }
    return nullptr;
  }
  void StartTutorial() {
    ASSERT_NE(Question(), nullptr);
    Question()->YesButtonOption();
    Frames(1);
    ASSERT_TRUE(tutorial->IsSandboxInPlace());
  }
  TutorialPointer* Pointer() const { return tutorial->currentTutorialPointer.get(); }
  // Every record of the player's as it would be stored.
  static std::string RecordsText() {
    PlayerDataManager* r = PlayerDataManager::instance();
    return engine::ToJson(*r->GetPlayerData()).value_or("?") + JsonHelper::ToJson(r->playerItems).value_or("?") +
           JsonHelper::ToJson(r->playerSets).value_or("?") + JsonHelper::ToJson(r->playerCountryLicence).value_or("?") +
           JsonHelper::ToJson(r->playerPersonalFishRecords).value_or("?");
  }

  TutorialManager* tutorial = nullptr;
};

}  // namespace tutorialtest
