/*
 * Polls the angler's mode to show or hide the button's content, and on a press ends the cast
 * through PlayerFishingManager. Start looks the angler up once, and without one both Update and
 * the press handler do nothing.
 */
#include "game/panel/CutLineButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/fishing/PlayerFishingManager.h"
#include "game/fishing/Rod.h"
#include "game/panel/GamePanel.h"

using engine::Field;
using Ostrel::player::PlayerManager;

void CutLineButton::Visit(engine::FieldVisitor& v) { Field(v, "cutLineContent", cutLineContent); }

void CutLineButton::Awake() { RegisterHandler("CutLinePress", [this] { CutLinePress(); }); }

void CutLineButton::Start() { playerManager = engine::Engine::Get().world().FindObjectOfType<PlayerManager>(); }

void CutLineButton::Update() {
  PlayerManager* angler = playerManager.get();
  engine::GameObject* content = cutLineContent.get();
  if (!angler || !content) return;
  bool shown = angler->playerMode == PlayerManager::PlayerMode::Fishing && !GamePanel::TutorialRuns();
  // SetActive is called on a change of state, not every frame.
  if (content->activeSelf() != shown) content->SetActive(shown);
}

void CutLineButton::CutLinePress() {
  PlayerManager* angler = playerManager.get();
  Rod* rod = angler ? angler->assignRod.get() : nullptr;
  Ostrel::player::PlayerFishingManager* fishing = angler ? angler->playerFishingManager.get() : nullptr;
  if (!rod || !fishing) return;
  FishOnLine* fish = rod->GetFishOnLine();
  // A fish at any stage other than IsCatch is treated like no fish and goes through ResetCast.
  if (fish && fish->GetFishStageOnLine() == FishOnLine::FishStage::IsCatch) fishing->LineBroke();
  else fishing->ResetCast();
}
