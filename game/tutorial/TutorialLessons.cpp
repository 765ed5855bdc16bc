// The lesson controller: the building blocks every lesson is made of and lessons 0 to 19. Each lesson is a
// small machine of steps (`currentSublesson`); every frame it reads the angler, the rod, the windows and the
// catch panel, shows the hand on what the player has to use next, and ends by starting the next lesson, or
// an earlier one when something it relies on is gone.
#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/physics/SpringJoint.h"
#include "engine/physics/ThirdPersonController.h"
#include "engine/ui/Button.h"
#include "game/fishing/Bait.h"
#include "game/fishing/Feeder.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/Float.h"
#include "game/fishing/Hook.h"
#include "game/fishing/Line.h"
#include "game/fishing/Lure.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"
#include "game/fishing/Weight.h"
#include "game/fishing/accessories/FishNet.h"
#include "game/fishing/accessories/RodPod.h"
#include "game/fishing/fish/FishController.h"
#include "game/panel/FishInfoPanel.h"
#include "game/panel/GamePanel.h"
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/equipment/EquipmentItem.h"
#include "game/panel/equipment/EquipmentItemSelect.h"
#include "game/tutorial/TutorialManager.h"

namespace Ostrel::tutorial {

using Kind = StoreManager::ItemType;
using Mode = Ostrel::player::PlayerManager::PlayerMode;
using Sets = Ostrel::player::PlayerManager::PlayerFishingSets;
using FishingMode = Ostrel::player::PlayerFishingManager::FishingMode;
using Stage = FishController::FishStage;

namespace {

// Both overloads pass null through, so a lesson can hand on a target that was not found: Tap,
// Swipe and Drag do nothing when an end is null.
engine::Transform* TransformOf(engine::GameObject* g) { return g ? g->transform() : nullptr; }
engine::Transform* TransformOf(engine::Component* c) { return c ? c->transform() : nullptr; }

// A window already marked for destruction counts as closed, so a lesson does not go on pointing at
// tiles in a window that is on its way out.
EquipmentItemSelect* EquipmentWindow(GamePanel* panel) {
  engine::GameObject* g = panel ? panel->currentEquipmentItemSelect.get() : nullptr;
  return g && !g->isDestroying() ? g->GetComponent<EquipmentItemSelect>() : nullptr;
}

AccessoryItemSelect* AccessoryWindow(GamePanel* panel) {
  engine::GameObject* g = panel ? panel->currentAccessoryItemSelect.get() : nullptr;
  return g && !g->isDestroying() ? g->GetComponent<AccessoryItemSelect>() : nullptr;
}

// A missing rod or reel counts as a reel that stands still, so callers need no check of their own
// before asking.
bool ReelTurns(Rod* rod) {
  Reel* reel = rod ? rod->assignReel.get() : nullptr;
  return reel && reel->currentReelingSpeed > 0;
}

// Neither end is checked here; the callers make sure both transforms exist before they measure.
float Distance(engine::Transform* a, engine::Transform* b) {
  return engine::Vector3::Distance(a->position(), b->position());
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Lookups and gestures

Ostrel::player::PlayerManager* TutorialManager::Angler() const {
  // The panel's own reference comes first; the search through the scene runs only when there is no
  // panel or the panel has no angler.
  if (GamePanel* panel = gamePanel.get())
    if (auto* angler = panel->playerManager.get()) return angler;
  return engine::FindObjectOfType<Ostrel::player::PlayerManager>();
}

Rod* TutorialManager::HeldRod() const {
  Ostrel::player::PlayerManager* angler = Angler();
  return angler ? angler->assignRod.get() : nullptr;
}

// The cast gives null when the rod's fish is some other type, so null means "no fish a lesson can
// follow" as well as "no fish at all".
FishController* TutorialManager::RodFish() const {
  Rod* rod = HeldRod();
  return rod ? dynamic_cast<FishController*>(rod->currentFish.get()) : nullptr;
}

bool TutorialManager::HoldsRodOfSet(int setIndex) const {
  // The rod of the set left a moment ago may still be in the hand for the frame of the change.
  Rod* rod = HeldRod();
  // In lesson 13, for example, set 1 is wanted: a rod with indexOfSet 0 still in the hand gives
  // false, and the lesson waits for the new one.
  return rod && rod->indexOfSet == setIndex;
}

bool TutorialManager::StandingStill() const {
  Ostrel::player::PlayerManager* angler = Angler();
  // The squared length is compared, so the limit of 1e-10 stands for a move value of about
  // 0.00001. With no angler found the answer is true.
  return !angler || angler->GetPlayerMoveValue().SqrMagnitude() < 1e-10f;
}

// The lessons call this every frame, so a hand already shown is left alone and its animation is
// not restarted. To point at something else, the old hand has to be removed first, by
// RemovePointer, SetSubLesson or SetLesson.
void TutorialManager::Tap(engine::Transform* target) {
  if (PointerShown() || !target) return;
  SetPointerUiToUi(PointerMode::FromUiToUiClick, CanvasRect(), target);
}

void TutorialManager::Swipe(engine::Transform* from, engine::Transform* to) {
  if (PointerShown() || !from || !to) return;
  SetPointerUiToUi(PointerMode::FromUiToUiMove, from, to);
}

// The tile is on the canvas and the destination in the world, hence the mixed pointer mode. A null
// destination, such as a RigPoint whose parent piece is missing, shows no hand.
void TutorialManager::Drag(engine::Transform* tile, engine::Transform* to) {
  if (PointerShown() || !tile || !to) return;
  SetPointerUiToWorld(PointerMode::FromUiToWorldDragDrop, tile, to);
}

void TutorialManager::WorldTap(engine::Transform* target) {
  if (PointerShown() || !target) return;
  SetPointerUiToWorld(PointerMode::FromUiToWorldClick, CanvasRect(), target);
}

// Time is counted only while no hand is shown, because && skips Delay otherwise. The timer is not
// reset here: once a full second has gathered, the answer stays true on frames without a hand
// until SetSubLesson or SetLesson clears it.
bool TutorialManager::LessonWait() { return !PointerShown() && Delay(1); }

// The first tile that can be dragged decides: if it holds another kind the result is null. The
// callers then remove the hand and ask again on the next frame, without a new wait.
EquipmentItem* TutorialManager::FindTile(Kind kind) const {
  for (EquipmentItem* tile : engine::FindObjectsOfType<EquipmentItem>()) {
    // The equipment window's first tile is the set's own piece: it is not dragged anywhere.
    if (tile->isEquipedItem || tile->gameObject()->isDestroying() || !tile->itemSlot) continue;
    return tile->itemSlot->itemType == kind ? tile : nullptr;
  }
  return nullptr;
}

// Everything is read from the rod in the hand, so an empty hand means no piece of any kind.
// Kind::Rod is true as soon as a rod is held, which lets the fall-back lists treat it like the
// other pieces.
bool TutorialManager::HasPiece(Kind kind) const {
  Rod* rod = HeldRod();
  if (!rod) return false;
  switch (kind) {
    case Kind::Rod: return true;
    case Kind::Reel: return rod->assignReel.get();
    case Kind::Line: return rod->assignLine.get();
    case Kind::Float: return rod->assignFloat.get();
    case Kind::Feeder: return rod->assignFeeder.get();
    case Kind::Weight: return rod->assignWeight.get();
    case Kind::Hook: return rod->assignHook.get();
    case Kind::Bait: return rod->assignBait.get();
    case Kind::Lure: return rod->assignLure.get();
    case Kind::Groundbait: return rod->assignGroundbait.get();
    default: return false;
  }
}

// Gives the place on the held rod where a piece is dropped. Some places belong to a piece fitted
// earlier: the line needs the reel, the bait the hook and the groundbait the feeder. Until that
// piece is there the result is null, so the order of the rig lessons matters.
engine::Transform* TutorialManager::RigPoint(Kind kind) const {
  Rod* rod = HeldRod();
  if (!rod) return nullptr;
  FishingRope* rope = rod->currentRope.get();
  // Joint numbers on the rope: 0 takes the float or the lure, 1 the hook and 2 the feeder. The
  // weight has a container of its own.
  auto joint = [rope](int i) { return rope ? TransformOf(rope->GetContainerJoint(i)) : nullptr; };
  switch (kind) {
    case Kind::Reel: return rod->reelContainer.get();
    case Kind::Line: {
      Reel* reel = rod->assignReel.get();
      return reel ? TransformOf(reel->spoolObject.get()) : nullptr;
    }
    case Kind::Float:
    case Kind::Lure: return joint(0);
    case Kind::Hook: return joint(1);
    case Kind::Feeder: return joint(2);
    case Kind::Weight: return rope ? rope->weightContainer.get() : nullptr;
    case Kind::Bait: {
      Hook* hook = rod->assignHook.get();
      return hook ? hook->baitConatiner.get() : nullptr;
    }
    case Kind::Groundbait: {
      Feeder* feeder = rod->assignFeeder.get();
      return feeder ? feeder->groundBait.get() : nullptr;
    }
    default: return nullptr;
  }
}

// ---------------------------------------------------------------------------------------------------------
// Building blocks

void TutorialManager::Walk(int lesson, int next) {
  // The index is not checked here. The callers pass the number of the lesson that is running,
  // which LessonController has already found to be in range.
  const LessonData& data = lessonDatas[static_cast<size_t>(lesson)];
  engine::GameObject* marker = data.scenePointer.get();
  engine::Transform* body = characterPlayer.get();
  if (!marker || !body) return;
  // On the move the hand is hidden and the distance is not looked at, so passing through the
  // marker does not end the lesson; the angler has to stop there.
  if (!StandingStill()) {
    RemovePointer();
    return;
  }
  Swipe(CanvasRect(), TransformOf(data.Target(0)));
  if (Distance(body, marker->transform()) >= 0.5f) return;
  // Within 0.5 of the marker the angler is put exactly on it and turned its way, so the next
  // lesson starts from a known place. A body with a controller is moved through that controller's
  // Teleport.
  engine::Quaternion facing = marker->transform()->localRotation();
  if (auto* controller = body->gameObject()->GetComponent<engine::ThirdPersonController>())
    controller->Teleport(marker->transform()->position(), facing);
  else
    body->SetPosition(marker->transform()->position());
  SetCharacterRotation(facing);
  SetLesson(next);
}

// Steps: 0 opens the accessory window, 1 picks the category, 2 drags the tile to its destination.
// Nothing here goes past step 2; the calling lesson watches for the result itself. Closing the
// window leads back to step 0 and choosing another category to step 1.
void TutorialManager::AccessoryTab(Kind kind, engine::Transform* categoryButton, engine::Transform* destination) {
  AccessoryItemSelect* window = AccessoryWindow(gamePanel.get());
  const LessonData& data = lessonDatas[static_cast<size_t>(currentLessonIndex)];
  switch (currentSublesson) {
    case 0:
      Tap(TransformOf(data.Target(0)));
      if (window) SetSubLesson(1);
      break;
    case 1:
      if (!window) return SetSubLesson(0);
      Tap(categoryButton);
      if (window->GetCurrentItemType() == kind) SetSubLesson(2);
      break;
    case 2:
      if (!window) return SetSubLesson(0);
      if (window->GetCurrentItemType() != kind) return SetSubLesson(1);
      // While the hand is shown or the second is not yet over, the tile search is skipped
      // altogether.
      if (!LessonWait()) return;
      if (EquipmentItem* tile = FindTile(kind)) Drag(tile->transform(), destination);
      else RemovePointer();
      break;
    default: break;
  }
}

// Steps: 0 chooses the set, 1 opens the equipment window, 2 drags the rod into place. The caller
// ends the lesson through HoldsRodOfSet. With tapAtOnce the hand in step 0 comes without the
// one-second wait.
void TutorialManager::SetChoice(int setIndex, bool tapAtOnce) {
  const LessonData& data = lessonDatas[static_cast<size_t>(currentLessonIndex)];
  Ostrel::player::PlayerManager* angler = Angler();
  if (!angler) return;
  switch (currentSublesson) {
    case 0:
      if (tapAtOnce || LessonWait()) Tap(TransformOf(data.Target(0)));
      // setIndex counts from 0 while the angler's selected set is one higher as a number: for
      // setIndex 1 the step passes when the selected set has the value 2.
      if (static_cast<int>(angler->currentSelectedSet) == setIndex + 1) SetSubLesson(1);
      break;
    case 1:
      Tap(TransformOf(data.Target(1)));
      if (EquipmentWindow(gamePanel.get())) SetSubLesson(2);
      break;
    case 2:
      if (!EquipmentWindow(gamePanel.get())) return SetSubLesson(1);
      if (!LessonWait()) return;
      if (EquipmentItem* tile = FindTile(Kind::Rod)) Drag(tile->transform(), TransformOf(data.Target(2)));
      else RemovePointer();
      break;
    default: break;
  }
}

// Steps: 0 picks the category, 1 drags the piece onto the rod, 2 closes the window, 3 has nothing
// left to do. False means that a missing piece has already changed the lesson, so the caller must
// not set another; hence each call is joined by && to the check that ends the lesson.
bool TutorialManager::Rig(Kind kind, const std::vector<std::pair<Kind, int>>& fallBacks, bool closeWindow) {
  const LessonData& data = lessonDatas[static_cast<size_t>(currentLessonIndex)];
  EquipmentItemSelect* window = EquipmentWindow(gamePanel.get());
  switch (currentSublesson) {
    case 0:
      Tap(TransformOf(data.Target(0)));
      if (window && window->itemType == kind) SetSubLesson(1);
      break;
    case 1:
      // There is no return here, so the fall-backs are still checked on this frame. The conditions
      // further down test for step 1 again because of it.
      if (!window) SetSubLesson(0);
      // The list is in teaching order and the first missing piece wins. In lesson 8, with both
      // float and hook gone, lesson 5 for the float comes first and the later lessons follow from
      // there.
      for (auto& [piece, lesson] : fallBacks)
        if (!HasPiece(piece)) {
          SetLesson(lesson);
          return false;
        }
      // Only lessons that end the rigging ask for the window to be closed. In the others it stays
      // open, and the next lesson can go straight to its category.
      if (closeWindow && currentSublesson == 1 && HasPiece(kind)) {
        SetSubLesson(2);
        break;
      }
      if (currentSublesson != 1 || !LessonWait()) break;
      if (EquipmentItem* tile = FindTile(kind)) Drag(tile->transform(), RigPoint(kind));
      else RemovePointer();
      break;
    case 2:
      if (!window) SetSubLesson(3);
      else Tap(window->GetCloseButonTransform());
      break;
    default: break;
  }
  return true;
}

// Step 0 points at the marker in the water, step 1 follows the cast. The piece is what has to land
// near the marker: the float, the lure or the feeder, depending on the lesson.
void TutorialManager::Cast(engine::Transform* piece, float radius, int next) {
  const LessonData& data = lessonDatas[static_cast<size_t>(currentLessonIndex)];
  engine::GameObject* marker = data.scenePointer.get();
  Ostrel::player::PlayerManager* angler = Angler();
  if (!marker || !angler) return;
  if (!HeldRod()) {
    // The rod is gone from the hands (a broken one went for repair): its set is taken up again first.
    SetLesson(next <= 10 ? 2 : next <= 18 ? 13 : 25);
    return;
  }
  const Mode mode = angler->playerMode;
  switch (currentSublesson) {
    case 0:
      if (LessonWait()) WorldTap(marker->transform());
      // The cast may be past its aim before a frame shows it: anything from the aim on counts.
      if (mode == Mode::PreCast || mode == Mode::Cast || mode == Mode::Fishing) SetSubLesson(1);
      break;
    case 1:
      // The tackle is back in without having reached the marker, so the hand shows the cast from
      // the beginning.
      if (mode == Mode::Idle) return SetSubLesson(0);
      if (mode == Mode::Fishing) {
        // The tackle lies outside the radius, as a hit ends the lesson below. The hand asks for
        // reeling in and goes away while the reel turns.
        if (ReelTurns(HeldRod())) RemovePointer();
        else Tap(TransformOf(data.Target(0)));
      }
      break;
    default: break;
  }
  // Checked in both steps, but only in Fishing mode, so a piece that flies over the marker during
  // the cast does not count. A piece exactly at the radius does not count either.
  if (mode == Mode::Fishing && piece && Distance(piece, marker->transform()) < radius) SetLesson(next);
}

// The hand is shown only as long as the fish bites: it goes when the bite is over and comes back
// with the next one. The caller decides when the lesson ends.
void TutorialManager::Strike() {
  const LessonData& data = lessonDatas[static_cast<size_t>(currentLessonIndex)];
  FishController* fish = RodFish();
  const bool bites = fish && fish->fishStage == Stage::Bite;
  if (PointerShown() && !bites) RemovePointer();
  if (bites) Swipe(TransformOf(data.Target(0)), TransformOf(data.Target(1)));
}

// The hand asks for reeling whenever a fish is on and the reel stands still. The lesson ends with
// the fish in the angler's hand; castLesson is where it goes when the fish is lost.
void TutorialManager::ReelIn(int next, int castLesson) {
  const LessonData& data = lessonDatas[static_cast<size_t>(currentLessonIndex)];
  Ostrel::player::PlayerManager* angler = Angler();
  FishController* fish = RodFish();
  if (!fish || ReelTurns(HeldRod()) || fish->fishStage == Stage::Get) RemovePointer();
  else Tap(TransformOf(data.Target(0)));
  // Returning here keeps the lost-fish check below from running when the fish has already been
  // landed.
  if (angler && angler->currentFishHeld.get()) return SetLesson(next);
  // The fish is gone and the tackle is back in: the cast is taught again, so the lesson is never stuck.
  if (!fish && angler && angler->GetFishingMode() == FishingMode::Idle) {
    engine::Log::Info("tutorial lesson {}: the fish is gone; back to lesson {}", currentLessonIndex, castLesson);
    SetLesson(castLesson);
  }
}

// Points at one button of the catch panel. With no panel open, or fewer buttons than asked for,
// nothing changes; a button that is hidden at the moment takes the hand away.
void TutorialManager::CatchOption(size_t option) {
  GamePanel* panel = gamePanel.get();
  FishInfoPanel* catchPanel = panel ? panel->GetCurrentFishPanel() : nullptr;
  if (!catchPanel || option >= catchPanel->OptionButton.size()) return;
  engine::ui::Button* button = catchPanel->OptionButton[option].get();
  if (button && button->gameObject()->activeInHierarchy()) Tap(button->transform());
  else RemovePointer();
}

void TutorialManager::KeepLesson(int next) {
  CatchOption(FishInfoPanel::kKeep);
  Ostrel::player::PlayerManager* angler = Angler();
  // The lesson ends once the fish has left the hand and the angler is idle again; the button
  // pressed is not looked at.
  if (!angler || angler->currentFishHeld.get() || angler->playerMode != Mode::Idle) return;
  if (GamePanel* panel = gamePanel.get()) panel->SelectPlayerSet(-1);
  SetLesson(next);
}

// Target(0) is for raising the value and Target(1) for lowering it. In lesson 18 the value starts
// at 1 and has to reach 0.2, so the hand is on Target(1). Only an exact match ends the lesson, so
// the control has to arrive at this very number.
void TutorialManager::Setting(float value, float target, int next) {
  const LessonData& data = lessonDatas[static_cast<size_t>(currentLessonIndex)];
  if (value < target) Tap(TransformOf(data.Target(0)));
  else if (value > target) Tap(TransformOf(data.Target(1)));
  if (value == target) SetLesson(next);
}

// ---------------------------------------------------------------------------------------------------------
// The controller

void TutorialManager::LessonController() {
  // ClearTutorial and the early exit set the index to -1, which stops the lessons here. The check
  // also lets the lesson functions index lessonDatas without testing again.
  if (currentLessonIndex < 0 || static_cast<size_t>(currentLessonIndex) >= lessonDatas.size()) return;
  if (currentLessonIndex < 20) LessonsToNineteen();
  else LessonsFromTwenty();
}

void TutorialManager::LessonsToNineteen() {
  const LessonData& data = lessonDatas[static_cast<size_t>(currentLessonIndex)];
  Rod* rod = HeldRod();
  PlayerDataManager* records = PlayerDataManager::instance();
  std::shared_ptr<PlayerData> profile = records ? records->GetPlayerData() : nullptr;
  // Each pair names a piece and the lesson that teaches it. When lessons are moved, these numbers
  // have to move with them.
  const std::pair<Kind, int> noRod{Kind::Rod, 2}, noReel{Kind::Reel, 3}, noLine{Kind::Line, 4}, noFloat{Kind::Float, 5},
      noWeight{Kind::Weight, 6}, noHook{Kind::Hook, 7};
  switch (currentLessonIndex) {
    case 0: Walk(0, 1); break;
    case 1: {
      engine::GameObject* marker = data.scenePointer.get();
      if (!marker) return;
      // The button is looked up again on every frame, since the window may have been opened or
      // closed in between.
      AccessoryTab(Kind::FishNet, [&]() -> engine::Transform* {
        AccessoryItemSelect* window = AccessoryWindow(gamePanel.get());
        return window ? window->fishnetCategoryButton.get() : nullptr;
      }(), marker->transform());
      if (engine::Component* net = fishNet.get(); net && Distance(net->transform(), marker->transform()) < 1) SetLesson(2);
      break;
    }
    case 2:
      // During step 0 the net is held exactly on lesson 1's marker, wherever within the allowed
      // distance of 1 it was dropped.
      if (currentSublesson == 0 && lessonDatas.size() > 1)
        if (engine::Component* net = fishNet.get())
          if (engine::GameObject* marker = lessonDatas[1].scenePointer.get())
            net->transform()->SetPosition(marker->transform()->position());
      SetChoice(0, true);
      if (HoldsRodOfSet(0)) SetLesson(3);
      break;
    case 3:
      if (Rig(Kind::Reel, {noRod}, false) && HasPiece(Kind::Reel)) SetLesson(4);
      break;
    case 4:
      if (Rig(Kind::Line, {noRod, noReel}, false) && HasPiece(Kind::Line)) SetLesson(5);
      break;
    case 5:
      if (Rig(Kind::Float, {noRod, noReel, noLine}, false) && HasPiece(Kind::Float)) SetLesson(6);
      break;
    case 6:
      if (Rig(Kind::Weight, {noRod, noReel, noLine, noFloat}, false) && HasPiece(Kind::Weight)) SetLesson(7);
      break;
    case 7:
      if (Rig(Kind::Hook, {noRod, noReel, noLine, noFloat, noWeight}, false) && HasPiece(Kind::Hook)) SetLesson(8);
      break;
    case 8:
      if (Rig(Kind::Bait, {noRod, noReel, noLine, noFloat, noWeight, noHook}, true) && HasPiece(Kind::Bait) &&
          !EquipmentWindow(gamePanel.get()))
        SetLesson(9);
      break;
    // With no rod in the hand the piece is null; Cast deals with that case itself before it would
    // measure.
    case 9: Cast(rod ? TransformOf(rod->assignFloat.get()) : nullptr, 5, 10); break;
    case 10: {
      Ostrel::player::PlayerManager* angler = Angler();
      // With the tackle back in there is nothing left to bite: the cast comes again.
      if (angler && angler->GetFishingMode() == FishingMode::Idle) return SetLesson(9);
      Strike();
      if (FishController* fish = RodFish(); fish && fish->fishStage == Stage::IsCatch) SetLesson(11);
      break;
    }
    case 11: ReelIn(12, 9); break;
    case 12: KeepLesson(13); break;
    case 13:
      SetChoice(1, false);
      if (HoldsRodOfSet(1)) SetLesson(14);
      break;
    case 14:
      // Of the second set's rig lessons only this one has a fall-back, to lesson 13 for the rod.
      if (Rig(Kind::Reel, {{Kind::Rod, 13}}, false) && HasPiece(Kind::Reel)) SetLesson(15);
      break;
    case 15:
      if (Rig(Kind::Line, {}, false) && HasPiece(Kind::Line)) SetLesson(16);
      break;
    case 16:
      if (Rig(Kind::Lure, {}, true) && HasPiece(Kind::Lure) && !EquipmentWindow(gamePanel.get())) SetLesson(17);
      break;
    case 17: Cast(rod ? TransformOf(rod->assignLure.get()) : nullptr, 5, 18); break;
    case 18:
      if (profile) Setting(profile->reelingMaxSpeed, 0.2f, 19);
      break;
    // Step 0 keeps the lure moving: the hand is on Target(2) until the reel turns. The first bite
    // leads to step 1, which shows the strike from Target(0) to Target(1) on a bite. A caught fish
    // is checked before the idle mode, so a catch goes on to lesson 20 instead of back to the
    // cast.
    case 19: {
      FishController* fish = RodFish();
      if (currentSublesson == 0) {
        if (ReelTurns(rod)) RemovePointer();
        else Tap(TransformOf(data.Target(2)));
        if (fish && fish->fishStage == Stage::Bite) SetSubLesson(1);
      } else if (!PointerShown() && fish && fish->fishStage == Stage::Bite) {
        Swipe(TransformOf(data.Target(0)), TransformOf(data.Target(1)));
      }
      if (fish && fish->fishStage == Stage::IsCatch) return SetLesson(20);
      if (Ostrel::player::PlayerManager* angler = Angler(); angler && angler->GetFishingMode() == FishingMode::Idle)
        SetLesson(17);
      break;
    }
    default: break;
  }
}

}  // namespace Ostrel::tutorial
