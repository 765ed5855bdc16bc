// Lessons 20 to 39 of the lesson controller: the lure fish, the bank spot, the rod support and its bite
// alarm, the feeder rod, the slingshot, the fish finder, a bite on the supported rod and the release.
#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/fishing/Feeder.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Rod.h"
#include "game/fishing/accessories/FishFinder.h"
#include "game/fishing/accessories/FishNet.h"
#include "game/fishing/accessories/Groundbait.h"
#include "game/fishing/accessories/RodPod.h"
#include "game/fishing/accessories/Signalizer.h"
#include "game/fishing/accessories/Slingshot.h"
#include "game/fishing/fish/FishController.h"
#include "game/panel/FishFinderInfoUI.h"
#include "game/panel/FishInfoPanel.h"
#include "game/panel/GamePanel.h"
#include "game/panel/equipment/AccessoryItemSelect.h"
#include "game/panel/equipment/EquipmentItem.h"
#include "game/panel/equipment/EquipmentItemSelect.h"
#include "game/panel/overlays/RodPodDropGetUI.h"
#include "game/tutorial/TutorialGates.h"
#include "game/tutorial/TutorialManager.h"

namespace Ostrel::tutorial {

using Kind = StoreManager::ItemType;
using Mode = Ostrel::player::PlayerManager::PlayerMode;
using FishingMode = Ostrel::player::PlayerFishingManager::FishingMode;
using Stage = FishController::FishStage;

namespace {

// A window that is being destroyed counts as closed, as in the earlier lessons.
AccessoryItemSelect* OpenAccessoryWindow(GamePanel* panel) {
  engine::GameObject* g = panel ? panel->currentAccessoryItemSelect.get() : nullptr;
  return g && !g->isDestroying() ? g->GetComponent<AccessoryItemSelect>() : nullptr;
}

// Only tells whether the window is there; the lessons that close it after the bait need nothing
// from its component.
bool EquipmentWindowOpen(GamePanel* panel) {
  engine::GameObject* g = panel ? panel->currentEquipmentItemSelect.get() : nullptr;
  return g && !g->isDestroying();
}

// The rod on the support's first place, or nothing.
Rod* FirstPlaceRod(RodPod* support) {
  return support && !support->currentRod.empty() ? support->currentRod[0].get() : nullptr;
}

FishController* FishOf(Rod* rod) { return rod ? dynamic_cast<FishController*>(rod->currentFish.get()) : nullptr; }

// The arrow shown over the support's first place, or nothing.
engine::Transform* FirstPlaceArrow(RodPod* support) {
  if (!support || support->currentDropGetUI.empty()) return nullptr;
  RodPodDropGetUI* widget = support->currentDropGetUI[0].get();
  // The widget can be there without an active arrow. The result is then null, and the lessons show
  // no hand until an arrow appears.
  engine::ui::Image* arrow = widget ? widget->GetActiveArrowActionImage() : nullptr;
  return arrow ? arrow->transform() : nullptr;
}

// Takes a null rod, so it can be asked directly about the support's first place even when there is
// no support or no rod on it.
bool Bites(Rod* rod) {
  FishController* fish = FishOf(rod);
  return fish && fish->fishStage == Stage::Bite;
}

float Distance(engine::Transform* a, engine::Transform* b) {
  return engine::Vector3::Distance(a->position(), b->position());
}

}  // namespace

// The gate gets the lesson and whether the rod on the support has a bite. With no support or an
// empty place the second value is simply false.
bool TutorialManager::CheckIsBlockedRodSupportAction() const {
  return TutorialGateRules::RodSupportAction(currentLessonIndex, Bites(FirstPlaceRod(rodPod.get())));
}

// Finds the object just placed by its type and keeps it; other kinds are ignored. Lesson 1 waits
// for the net and lesson 23 for the support through these references, so neither can pass before
// this has been called.
void TutorialManager::RecordPlacedAccessory(Kind itemType) {
  if (itemType == Kind::RodSupport) rodPod = engine::FindObjectOfType<RodPod>();
  else if (itemType == Kind::FishNet) fishNet = engine::FindObjectOfType<FishNet>();
}

// Gives the marker of any lesson, not only the running one. ClearLessons merely hides the markers,
// so their place and rotation can still be read: lesson 24 uses the marker of 23, and lessons 23
// and 34 the facing of 22.
engine::Transform* TutorialManager::MarkerOf(int lesson) const {
  if (lesson < 0 || static_cast<size_t>(lesson) >= lessonDatas.size()) return nullptr;
  engine::GameObject* marker = lessonDatas[static_cast<size_t>(lesson)].scenePointer.get();
  return marker ? marker->transform() : nullptr;
}

void TutorialManager::LessonsFromTwenty() {
  Rod* rod = HeldRod();
  PlayerDataManager* records = PlayerDataManager::instance();
  std::shared_ptr<PlayerData> profile = records ? records->GetPlayerData() : nullptr;
  // Null while the window is closed. AccessoryTab can take the null button that follows from it,
  // since it uses the button only once the window is open.
  AccessoryItemSelect* window = OpenAccessoryWindow(gamePanel.get());
  // Called on every frame of lessons 23 and 34, so the view is held towards the bank spot for as
  // long as they last.
  auto faceTheBankSpot = [this] {
    if (engine::Transform* spot = MarkerOf(22)) SetCharacterRotation(spot->localRotation());
  };
  switch (currentLessonIndex) {
    case 20: ReelIn(21, 17); break;
    case 21: KeepLesson(22); break;
    case 22: Walk(22, 23); break;
    case 23: {
      engine::Transform* marker = MarkerOf(23);
      if (!marker) return;
      faceTheBankSpot();
      AccessoryTab(Kind::RodSupport, window ? window->rodPodCategoryButton.get() : nullptr, marker);
      // The support only has to be dropped within 1 of the marker; lesson 24 then puts it exactly
      // in place.
      if (RodPod* support = rodPod.get(); support && Distance(support->transform(), marker) < 1) SetLesson(24);
      break;
    }
    case 24: {
      RodPod* support = rodPod.get();
      // The support is gone (it broke): it is handed out and placed again.
      if (!support) return SetLesson(23);
      // Repeated on each frame of the lesson, so the support stays on the marker with the marker's
      // rotation while the alarm is dragged to it.
      if (engine::Transform* place = MarkerOf(23)) {
        support->transform()->SetPosition(place->position());
        support->transform()->SetLocalRotation(place->localRotation());
      }
      // A support without alarm places gives a null destination, and Drag then shows no hand.
      engine::Transform* alarmPlace = support->signalizerContainer.empty() ? nullptr : support->signalizerContainer[0].get();
      AccessoryTab(Kind::Signalizer, window ? window->signalizerCategoryButton.get() : nullptr, alarmPlace);
      // Only the first place counts, the same one the hand points at.
      if (!support->currentSignalizer.empty() && support->currentSignalizer[0].get()) SetLesson(25);
      break;
    }
    case 25:
      SetChoice(2, true);
      if (HoldsRodOfSet(2)) SetLesson(26);
      break;
    // The rig lessons from here to 31 have empty fall-back lists, so a lost piece does not send
    // the player back. Their order still matters: the feeder comes before the groundbait and the
    // hook before the bait, as RigPoint finds the later place on the earlier piece.
    case 26:
      if (Rig(Kind::Reel, {}, false) && HasPiece(Kind::Reel)) SetLesson(27);
      break;
    case 27:
      if (Rig(Kind::Line, {}, false) && HasPiece(Kind::Line)) SetLesson(28);
      break;
    case 28:
      if (Rig(Kind::Feeder, {}, false) && HasPiece(Kind::Feeder)) SetLesson(29);
      break;
    case 29:
      if (Rig(Kind::Groundbait, {}, false) && HasPiece(Kind::Groundbait)) SetLesson(30);
      break;
    case 30:
      if (Rig(Kind::Hook, {}, false) && HasPiece(Kind::Hook)) SetLesson(31);
      break;
    case 31:
      if (Rig(Kind::Bait, {}, true) && HasPiece(Kind::Bait) && !EquipmentWindowOpen(gamePanel.get())) SetLesson(32);
      break;
    case 32: {
      Feeder* feeder = rod ? rod->assignFeeder.get() : nullptr;
      // The feeder may land up to 10 from the marker, twice the radius given to the float and the
      // lure.
      Cast(feeder ? feeder->transform() : nullptr, 10, 33);
      break;
    }
    case 33:
      // The drag starts the tutorial at 1, so this lesson begins by pointing at the control that
      // lowers it to 0.5.
      if (profile) Setting(profile->dragReelMax, 0.5f, 34);
      break;
    case 34: {
      faceTheBankSpot();
      RodPod* support = rodPod.get();
      if (!support) return SetLesson(23);
      if (currentSublesson == 0 && !PointerShown())
        if (engine::Transform* arrow = FirstPlaceArrow(support)) Tap(arrow);
      Ostrel::player::PlayerManager* angler = Angler();
      // Both are needed: a rod on the first place and an empty hand. A rod that is still held does
      // not end the lesson, even if the place is taken.
      if (FirstPlaceRod(support) && angler && !angler->assignRod.get()) SetLesson(35);
      break;
    }
    case 35: SlingshotLesson(); break;
    case 36: FishFinderLesson(); break;
    case 37: SupportBiteLesson(); break;
    case 38: ReelIn(39, 32); break;
    case 39: ReleaseLesson(); break;
    default: break;
  }
}

// Steps 0 to 2 are AccessoryTab's and end with the slingshot in the hand. Step 3 picks the
// groundbait category, step 4 loads a ball and step 5 waits for the shot. The steps share
// currentSublesson with AccessoryTab, so its numbers cannot be changed on one side alone.
void TutorialManager::SlingshotLesson() {
  engine::Transform* marker = MarkerOf(35);
  Ostrel::player::PlayerManager* angler = Angler();
  if (!marker || !angler) return;
  // Indexing is fine without another check, because MarkerOf(35) has returned a marker and so the
  // entry exists.
  const LessonData& data = lessonDatas[35];
  AccessoryItemSelect* window = OpenAccessoryWindow(gamePanel.get());
  Slingshot* slingshot = angler->assignSlingshot.get();
  Groundbait* ball = slingshot ? slingshot->currentGroundbait.get() : nullptr;
  // The slingshot is gone from the hand after it was taken: the lesson starts again and hands it out again.
  if (currentSublesson >= 3 && !slingshot) return SetLesson(35);
  switch (currentSublesson) {
    case 0:
    case 1:
    case 2:
      AccessoryTab(Kind::Slingshot, window ? window->slingshotCategoryButton.get() : nullptr,
                   data.Target(1) ? data.Target(1)->transform() : nullptr);
      // AccessoryTab stays at step 2 by itself; the slingshot in the hand is what moves the lesson
      // on.
      if (currentSublesson == 2 && slingshot) SetSubLesson(3);
      break;
    case 3:
      if (!window) break;
      engine::Log::Dev("gamePanel.GetCurrentAccessoryItemSelect().itemObjectTypeIndex: {}", window->itemObjectTypeIndex);
      Tap(window->groundbaitCategoryButton.get());
      if (window->GetCurrentItemType() == Kind::Groundbait) SetSubLesson(4);
      break;
    case 4:
      if (!window) break;
      if (LessonWait()) {
        if (EquipmentItem* tile = FindTile(Kind::Groundbait)) Drag(tile->transform(), slingshot->GetGroundBaitContainer());
        else RemovePointer();
      }
      // Choosing another category goes back to step 3, even if a ball has been loaded; with the
      // category unchanged a loaded ball leads to step 5.
      if (window->GetCurrentItemType() != Kind::Groundbait) SetSubLesson(3);
      else if (ball) SetSubLesson(5);
      break;
    case 5:
      // A shot that came down away from the ring leaves the slingshot empty: it is loaded again.
      if (!ball) SetSubLesson(3);
      break;
    default: break;
  }
  // Tested after every step with the ball read at the top of the frame. It has to be below height
  // 1 and within 5 of the marker: a ball straight above it at height 3 does not count yet.
  if (ball && ball->transform()->position().y < 1 && Distance(ball->transform(), marker) < 5) SetLesson(36);
}

// Steps 0 to 2 take the finder, 3 brings its probe to the marker, 4 waits for the fish list, 5
// puts the finder away and 6 closes the window. Step 7 only marks the end.
void TutorialManager::FishFinderLesson() {
  engine::Transform* marker = MarkerOf(36);
  Ostrel::player::PlayerManager* angler = Angler();
  if (!marker || !angler) return;
  const LessonData& data = lessonDatas[36];
  AccessoryItemSelect* window = OpenAccessoryWindow(gamePanel.get());
  FishFinder* finder = angler->assignFishFinder.get();
  // The finder is gone from the hand before it was put away: the lesson starts again and hands it out again.
  if ((currentSublesson == 3 || currentSublesson == 4) && !finder) return SetLesson(36);
  switch (currentSublesson) {
    case 0:
    case 1:
    case 2:
      AccessoryTab(Kind::FishFinder, window ? window->fishfinderCategoryButton.get() : nullptr,
                   data.Target(1) ? data.Target(1)->transform() : nullptr);
      if (currentSublesson == 2 && finder) SetSubLesson(3);
      break;
    case 3:
      WorldTap(marker);
      if (engine::Transform* probe = finder->sondaTransform.get(); probe && Distance(probe, marker) < 3) SetSubLesson(4);
      break;
    case 4:
      // At least four entries are needed, as three are not more than 3.
      if (finder->currentFishList.size() > 3) SetSubLesson(5);
      break;
    case 5: {
      FishFinderInfoUI* widget = finder ? finder->currentFishFinderInfoUI.get() : nullptr;
      if (widget) Tap(widget->unUseButtonTransform.get());
      // The finder's widget is reached through the finder, so both go null together and the hand
      // has no target left once it is put away.
      if (!finder) SetSubLesson(6);
      break;
    }
    case 6:
      // A window the player has already closed passes this step on the first frame.
      if (!window) SetSubLesson(7);
      else Tap(window->GetCloseButonTransform());
      break;
    default: break;
  }
  // Placed after the switch, so the change from step 6 ends the lesson on the same frame.
  if (currentSublesson == 7) SetLesson(37);
}

// Step 0 waits for a bite on the support and points at the arrow that takes the rod up. Once a rod
// is in the hand, step 1 shows the strike, and the lesson ends when the held rod's fish is caught.
void TutorialManager::SupportBiteLesson() {
  RodPod* support = rodPod.get();
  Ostrel::player::PlayerManager* angler = Angler();
  if (!angler) return;
  Rod* held = angler->assignRod.get();
  // With neither the support's rod nor one in the hand, and none on its way between them, there is nothing
  // to bite: the feeder rod is taken up and cast again (the support first, should it be gone too).
  if (!held && !FirstPlaceRod(support) && !angler->CheckIsDropGetAnimationPlay()) return SetLesson(support ? 25 : 23);
  if (currentSublesson == 0) {
    engine::Transform* arrow = FirstPlaceArrow(support);
    if (!PointerShown() && Bites(FirstPlaceRod(support)) && arrow) Tap(arrow);
    if (held) SetSubLesson(1);
  } else {
    Strike();
  }
  FishController* fish = FishOf(held);
  // Only the fish on the held rod counts; one on the support's rod cannot end the lesson.
  if (held && fish && fish->fishStage == Stage::IsCatch) SetLesson(38);
}

// Step 0 leads the angler to the marker and step 1 points at the release button. The end is tested
// below in either step: no fish in the hand and an idle angler.
void TutorialManager::ReleaseLesson() {
  const LessonData& data = lessonDatas[39];
  engine::GameObject* marker = data.scenePointer.get();
  Ostrel::player::PlayerManager* angler = Angler();
  engine::Transform* body = characterPlayer.get();
  if (!angler) return;
  if (currentSublesson == 0 && marker && marker->activeSelf() && body) {
    // This return also skips the test for the end, so the tutorial cannot finish while the angler
    // is walking in step 0.
    if (!StandingStill()) return RemovePointer();
    Swipe(CanvasRect(), data.Target(0) ? data.Target(0)->transform() : nullptr);
    if (Distance(body, marker->transform()) < 1) {
      // The marker has done its work and is hidden; step 1 needs only the catch panel.
      marker->SetActive(false);
      SetSubLesson(1);
    }
  } else if (currentSublesson == 1) {
    CatchOption(FishInfoPanel::kRelease);
  }
  if (angler->currentFishHeld.get() || angler->playerMode != Mode::Idle) return;
  if (GamePanel* panel = gamePanel.get()) panel->SelectPlayerSet(-1);
  // This sets the lesson to -1, so the controller does not come here again on the next frame and
  // open a second box.
  TutorialDone();
}

}  // namespace Ostrel::tutorial
