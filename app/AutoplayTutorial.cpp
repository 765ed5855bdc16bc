#include "app/AutoplayTutorial.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/Autoplay.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/MessageBox.h"
#include "game/fishing/PlayerCastManager.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/accessories/Slingshot.h"
#include "game/panel/overlays/SlingshotPanelUi.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/tutorial/TutorialPointer.h"

namespace app {

using Ostrel::tutorial::TutorialManager;
using Ostrel::tutorial::TutorialPointer;
using PointerMode = TutorialPointer::PointerMode;
using FishingMode = Ostrel::player::PlayerFishingManager::FishingMode;

namespace {

constexpr const char* kMoveStick = "Angler/TouchInput/MoveJoystick";

Ostrel::player::PlayerManager* Angler() { return engine::FindObjectOfType<Ostrel::player::PlayerManager>(); }

bool Named(engine::Transform* t, std::string_view name) { return t && t->gameObject()->name() == name; }

// The press-to-reel button: a player keeps a finger on it.
bool IsReelButton(engine::Transform* t) { return Named(t, "Press") && t->parent() && Named(t->parent(), "ReelButton"); }

double Now() { return engine::Time::realtimeSinceStartup(); }

bool Related(engine::Transform* a, engine::Transform* b) {
  for (engine::Transform* t = a; t; t = t->parent())
    if (t == b) return true;
  for (engine::Transform* t = b; t; t = t->parent())
    if (t == a) return true;
  return false;
}

// Where a finger on the control lands on it: its centre, or, where another widget lies over the centre (the
// arrows of a support's neighbouring places), the nearest visible part of it.
engine::Vector2 VisiblePartOf(engine::Transform* control, engine::Vector2 centre) {
  engine::ui::UiSystem* ui = engine::ui::UiSystem::current();
  auto* rect = control ? control->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!ui || !rect) return centre;
  auto mine = [&](engine::Vector2 at) {
    engine::ui::UiRaycastHit hit = ui->Raycast(at);
    return hit && Related(hit.gameObject->transform(), control);
  };
  if (mine(centre)) return centre;
  const engine::Rect r = rect->screenRect();
  for (int ring = 1; ring <= 4; ++ring)
    for (int ix = -ring; ix <= ring; ++ix)
      for (int iy = -ring; iy <= ring; ++iy) {
        const engine::Vector2 at{centre.x + ix * r.width / 9, centre.y + iy * r.height / 9};
        if (r.Contains(at) && mine(at)) return at;
      }
  return centre;
}

}  // namespace

bool TutorialPlayer::AnswerBoxes() {
  GameManager* hub = GameManager::Instance();
  MessageBox* box = hub ? hub->currentMessageBox.get() : nullptr;
  if (!box || box->closing() || !box->gameObject()->activeInHierarchy()) return false;
  if (box->text() != GameManager::GetTranslateText("Tutorial/TUTORIAL_DONE")) return false;
  engine::Transform* no = box->transform()->Find("OptionsPanel/NoButton");
  engine::ui::Graphic* face = no ? no->gameObject()->GetComponent<engine::ui::Graphic>() : nullptr;
  if (!face || !face->isDrawn() || closed_) return true;
  EndAct();
  engine::Vector2 at = face->screenRect().center();
  input_.MoveMouse(at);
  input_.Click(at);
  say_("the tutorial is finished: \"" + box->text() + "\"; its box is closed with No, and the real records come back");
  closed_ = true;
  return true;
}

void TutorialPlayer::Snap(const std::string& stage) {
  if (screenshotBase_.empty() || std::find(snapped_.begin(), snapped_.end(), stage) != snapped_.end()) return;
  snapped_.push_back(stage);
  engine::render::Renderer* renderer = engine::render::Renderer::Get();
  if (!renderer) return;
  const std::string path = screenshotBase_ + "-" + stage + ".png";
  renderer->RequestScreenshot(path, [this, path](bool written) {
    say_(written ? "screenshot " + path : "the screenshot " + path + " could not be written");
  });
}

void TutorialPlayer::ReportLesson(TutorialManager& tutorial) {
  if (tutorial.currentLessonIndex == lastLesson_) {
    if (lastLesson_ >= 0 && Now() - lessonSince_ > kLessonTimeout) stuck_ = true;
    return;
  }
  lastLesson_ = tutorial.currentLessonIndex;
  lessonSince_ = Now();
  if (lastLesson_ < 0) return;
  ++lessonsSeen_;
  Ostrel::tutorial::TutorialPanel* panel = tutorial.tutorialPanel.get();
  std::string label = panel && panel->labelText.get() ? panel->labelText->text() : "?";
  std::string text = panel && panel->lessonText.get() ? panel->lessonText->text() : "?";
  say_(fmt::format("lesson {:2}: {} | {}", lastLesson_, label, text));
}

void TutorialPlayer::EndAct() {
  if (pressed_) {
    input_.ReleaseMouse();
    releasedAt_ = frame_;
  }
  pressed_ = false;
  act_ = Act::None;
  actFrame_ = 0;
}

void TutorialPlayer::StartAct(TutorialPointer& pointer, TutorialManager& tutorial) {
  EndAct();
  engine::Vector2 target, start;
  if (!pointer.TargetPoint(target)) return;
  bool hasStart = pointer.StartPoint(start);
  to_ = target;
  from_ = hasStart ? start : target;
  switch (pointer.currentPointerMode) {
    case PointerMode::FromUiToUiClick:
      if (IsReelButton(pointer.endPositionUI.get())) {
        act_ = Act::HoldReel;
        input_.MoveMouse(to_);
        input_.PressMouse();
        pressed_ = true;
      } else {
        act_ = Act::Click;
      }
      break;
    case PointerMode::FromUiToUiMove:
      act_ = Named(pointer.endPositionUI.get(), "MoveJoystick") ? Act::Walk : Act::Swipe;
      break;
    case PointerMode::FromUiToWorldDragDrop: act_ = Act::Drag; break;
    case PointerMode::FromUiToWorldClick: act_ = Act::WorldTap; break;
    case PointerMode::None: break;
  }
  (void)tutorial;
}

bool TutorialPlayer::Walk(TutorialManager& tutorial) {
  Ostrel::player::PlayerManager* angler = Angler();
  int lesson = tutorial.currentLessonIndex;
  if (!angler || lesson < 0 || static_cast<size_t>(lesson) >= tutorial.lessonDatas.size()) return false;
  engine::GameObject* marker = tutorial.lessonDatas[static_cast<size_t>(lesson)].scenePointer.get();
  engine::ui::Graphic* stick = FindGraphic(kMoveStick);
  if (!marker || !marker->activeInHierarchy() || !stick) return false;
  engine::Vector3 to = marker->transform()->position() - angler->transform()->position();
  to.y = 0;
  float distance = to.Magnitude();
  // Lesson 39 ends its walk within a metre; the others snap the angler onto the ring within half a metre.
  if (distance < (lesson == 39 ? 0.7f : 0.3f)) return false;
  engine::Vector3 ahead = angler->transform()->forward();
  float facing = std::atan2(ahead.x, ahead.z) * engine::Mathf::Rad2Deg;
  float wanted = std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg;
  float turn = engine::Mathf::DeltaAngle(facing, wanted);
  engine::Vector2 push{std::clamp(turn / 25.0f, -1.0f, 1.0f),
                       std::abs(turn) < 30 ? std::clamp(distance * 0.6f + 0.15f, 0.15f, 1.0f) : 0.0f};
  engine::Rect rect = stick->screenRect();
  engine::Vector2 centre = rect.center();
  if (!pressed_) {
    input_.MoveMouse(centre);
    input_.PressMouse();
    pressed_ = true;
    return true;
  }
  input_.MoveMouse({centre.x + push.x * rect.width * 0.45f, centre.y + push.y * rect.height * 0.45f});
  return true;
}

bool TutorialPlayer::Slingshot(TutorialManager& tutorial) {
  // The loaded slingshot's shoot button is held while the power swings, the shot cursor travelling out and
  // back over the water, and let go when the cursor is at the ring; after two swings without, anyway.
  Ostrel::player::PlayerManager* angler = Angler();
  ::Slingshot* slingshot = angler ? angler->assignSlingshot.get() : nullptr;
  auto* controls = engine::FindObjectOfType<SlingshotPanelUi>();
  engine::GameObject* marker = static_cast<size_t>(tutorial.currentLessonIndex) < tutorial.lessonDatas.size()
                                   ? tutorial.lessonDatas[static_cast<size_t>(tutorial.currentLessonIndex)].scenePointer.get()
                                   : nullptr;
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!slingshot || !controls || !marker || !camera || controls->actionButtons.size() < 3) return false;
  engine::ui::RectTransform* shoot = controls->actionButtons[2].get();
  if (!shoot) return false;
  if (actFrame_ == 1) {
    const engine::Vector2 at = shoot->screenRect().center();
    input_.MoveMouse(at);
    input_.PressMouse();
    pressed_ = true;
    return true;
  }
  engine::GameObject* cursor = slingshot->currentShotCursor.get();
  if (cursor && actFrame_ > 10) {
    const engine::Vector3 ring = camera->WorldToScreenPoint(marker->transform()->position());
    const engine::Vector3 aim = cursor->transform()->position();
    // The cursor goes out and back along the line of the shot: it is let go as it comes level with the ring.
    if (std::fabs(ring.y - aim.y) < 12 && std::fabs(ring.x - aim.x) < 120) return false;
  }
  return actFrame_ < 60 * 4 + 30;
}

bool TutorialPlayer::ContinueAct(TutorialManager& tutorial) {
  TutorialPointer* pointer = tutorial.currentTutorialPointer.get();
  ++actFrame_;
  switch (act_) {
    case Act::None: return false;
    case Act::Click: {
      // Where the control is now: a widget over a world object moves with the camera.
      engine::Vector2 target;
      if (pointer && pointer->TargetPoint(target)) to_ = VisiblePartOf(pointer->endPositionUI.get(), target);
      input_.MoveMouse(to_);
      input_.Click(to_);
      lastClick_ = Now();
      act_ = Act::None;
      return false;
    }
    case Act::HoldReel: {
      // Held while the hand has nothing else to show and the line is out.
      Ostrel::player::PlayerManager* angler = Angler();
      bool fishing = angler && angler->GetFishingMode() == FishingMode::Fishing;
      bool elsewhere = pointer && !IsReelButton(pointer->endPositionUI.get());
      if (fishing && !elsewhere) return true;
      EndAct();
      return false;
    }
    case Act::Swipe:
      if (actFrame_ == 1) {
        input_.MoveMouse(from_);
        input_.PressMouse();
        pressed_ = true;
      } else if (actFrame_ <= 11) {
        input_.MoveMouse(from_ + (to_ - from_) * ((actFrame_ - 1) / 10.0f));
      } else if (actFrame_ > 24) {
        EndAct();
        return false;
      }
      return true;
    case Act::Drag: {
      // Up out of the list first, past the height that takes the tile out (a sideways pull scrolls it), then
      // over to the target, and a rest there. A drag tried again comes in from another side: on its way it
      // may have crossed another drop target, which holds the tile while the finger stays over targets.
      engine::Vector2 target;
      if (pointer && pointer->TargetPoint(target)) to_ = target;
      const engine::Vector2 lifted{from_.x, from_.y + 130};
      static constexpr engine::Vector2 kSides[] = {{0, 0}, {0, 140}, {-160, 0}, {160, 0}, {0, -140}};
      const engine::Vector2 via = to_ + kSides[attempt_ % 5];
      if (actFrame_ == 1) {
        input_.MoveMouse(from_);
        input_.PressMouse();
        pressed_ = true;
      } else if (actFrame_ <= 8) {
        input_.MoveMouse(from_ + (lifted - from_) * ((actFrame_ - 1) / 7.0f));
      } else if (actFrame_ <= 30) {
        input_.MoveMouse(lifted + (via - lifted) * ((actFrame_ - 8) / 22.0f));
        if (actFrame_ == 22) Snap("tutorial-drag");
      } else if (actFrame_ <= 40) {
        input_.MoveMouse(via + (to_ - via) * ((actFrame_ - 30) / 10.0f));
      } else if (actFrame_ <= 60) {
        input_.MoveMouse(to_);
      } else {
        EndAct();
        return false;
      }
      return true;
    }
    case Act::WorldTap: {
      // A finger on the water: where a cast cursor comes up the angler casts with it.
      Ostrel::player::PlayerManager* angler = Angler();
      auto* cast = angler ? angler->GetPlayerCastManager() : nullptr;
      bool cursor = cast && cast->currentCastCursor.get();
      if (actFrame_ == 1) {
        // The finger goes down where the hand has come to (a player watches it get there).
        if (engine::Vector2 target; pointer && pointer->TargetPoint(target)) {
          to_ = target;
          if (engine::Vector2::Distance(pointer->HandPosition(), target) > 1 && waited_++ < 120) {
            actFrame_ = 0;
            return true;
          }
        }
        waited_ = 0;
        Snap("tutorial-world-tap");
        input_.MoveMouse(to_);
        input_.PressMouse();
        pressed_ = true;
        return true;
      }
      if (actFrame_ < 60 && (cursor || actFrame_ < 4)) return true;
      if (pressed_) {
        input_.ReleaseMouse();
        pressed_ = false;
      }
      if (!cursor || actFrame_ < 63) return cursor;
      ClickButton(input_, "CastCursor");
      act_ = Act::None;
      return false;
    }
    case Act::Walk:
      if (Walk(tutorial)) return true;
      EndAct();
      return false;
    case Act::Slingshot:
      if (Slingshot(tutorial)) return true;
      EndAct();
      return false;
  }
  return false;
}

bool TutorialPlayer::Frame() {
  ++frame_;
  if (AnswerBoxes()) return false;
  GameManager* hub = GameManager::Instance();
  auto* tutorial = hub ? dynamic_cast<TutorialManager*>(hub->tutorialManager.get()) : nullptr;
  if (!tutorial) {
    EndAct();
    return closed_;
  }
  ReportLesson(*tutorial);
  if (act_ != Act::None && ContinueAct(*tutorial)) return false;
  TutorialPointer* pointer = tutorial->currentTutorialPointer.get();
  // The loaded slingshot: the lesson's text asks for the shot, the hand shows nothing.
  if (!pointer && tutorial->currentLessonIndex == 35 && tutorial->currentSublesson == 5 && frame_ > releasedAt_ + 30) {
    EndAct();
    act_ = Act::Slingshot;
    return false;
  }
  if (!pointer) {
    lastPointer_ = nullptr;
    return false;
  }
  // A finger just lifted comes down again a frame later, or the press would not be seen as a new one.
  if (frame_ <= releasedAt_ + 1) return false;
  if (pointer != lastPointer_) {
    lastPointer_ = pointer;
    attempt_ = 0;
    StartAct(*pointer, *tutorial);
    return false;
  }
  // The same drag still shown a second after the tile was let go: it did not take, and is tried again.
  if (pointer->currentPointerMode == PointerMode::FromUiToWorldDragDrop && act_ == Act::None &&
      frame_ > releasedAt_ + 60) {
    ++attempt_;
    StartAct(*pointer, *tutorial);
    return false;
  }
  // The same tap still shown a while later: the control wants another press (a setting stepped by tenths).
  engine::Transform* control = pointer->endPositionUI.get();
  if (pointer->currentPointerMode == PointerMode::FromUiToUiClick && act_ == Act::None && Now() - lastClick_ > 1.5 &&
      control && control->gameObject()->activeInHierarchy())
    StartAct(*pointer, *tutorial);
  return false;
}

}  // namespace app

// ---------------------------------------------------------------------------------------------------------
// The autoplay's steps

namespace app {

namespace {

// The start question's box, or the finished one, while it shows its buttons.
MessageBox* TutorialBox(std::string_view key) {
  GameManager* hub = GameManager::Instance();
  MessageBox* box = hub ? hub->currentMessageBox.get() : nullptr;
  if (!box || box->closing() || box->text() != GameManager::GetTranslateText(key)) return nullptr;
  engine::Transform* yes = box->transform()->Find("OptionsPanel/YesButton");
  auto* face = yes ? yes->gameObject()->GetComponent<engine::ui::Graphic>() : nullptr;
  return face && face->isDrawn() ? box : nullptr;
}

void PressBoxButton(engine::input::ScriptedInput& input, MessageBox* box, const char* button) {
  engine::Transform* t = box->transform()->Find(std::string("OptionsPanel/") + button);
  auto* face = t ? t->gameObject()->GetComponent<engine::ui::Graphic>() : nullptr;
  if (!face) return;
  engine::Vector2 at = face->screenRect().center();
  input.MoveMouse(at);
  input.Click(at);
}

bool TutorialRegistered() {
  GameManager* hub = GameManager::Instance();
  return hub && hub->tutorialManager.get();
}

// What a player's progress comes to: coins, level, experience, catches and tackle.
std::string Progress() {
  PlayerDataManager* records = PlayerDataManager::instance();
  auto profile = records ? records->GetPlayerData() : nullptr;
  if (!profile) return "?";
  int inSets = 0;
  for (auto& set : records->playerSets)
    for (auto& slot : set->GetSetItems()) inSets += slot->IsNull() ? 0 : 1;
  return fmt::format("level {}, {} experience, {:.2f} silver, {:.0f} gold, {} fish kept, {} items owned, {} in the sets",
                     profile->playerLevel, profile->playerExp, profile->playerSilverCoins, profile->playerGoldCoins,
                     profile->totalFish, records->playerItems.size(), inSets);
}

}  // namespace

void Autoplay::AnswerTutorial() {
  // A new player is asked at the first location; a player who answered before is not.
  Then("the tutorial's start question", [] { return TutorialBox("Tutorial/START_TUTORIAL") || !TutorialRegistered(); },
       [this] {
         MessageBox* box = TutorialBox("Tutorial/START_TUTORIAL");
         if (!box) return Say("no tutorial question: the player answered it before");
         Say("the tutorial asks: \"" + box->text() + "\"; No is pressed");
         PressBoxButton(*input_, box, "NoButton");
       });
  Then("the tutorial declined", [] { return !TutorialRegistered(); },
       [this] { Say("the tutorial is declined and stays so: " + Progress()); });
}

void Autoplay::BuildTutorial() {
  Then("the tutorial's start question", [] { return TutorialBox("Tutorial/START_TUTORIAL") != nullptr; }, [this] {
    MessageBox* box = TutorialBox("Tutorial/START_TUTORIAL");
    recordsBeforeTutorial_ = Progress();
    Say("the tutorial asks: \"" + box->text() + "\"; Yes is pressed. The player's own: " + recordsBeforeTutorial_);
    PressBoxButton(*input_, box, "YesButton");
    tutorialPlayer_ = std::make_unique<TutorialPlayer>(
        *input_, [this](std::string_view line) { Say(line); }, settings_.screenshotBase);
  });
  // The whole course on game time: bites come in their own time, so the step may take long; a lesson that
  // stops moving fails it sooner.
  Then("the forty lessons", [this] { return tutorialPlayer_->Frame() || tutorialPlayer_->stuck(); }, [this] {
    if (tutorialPlayer_->stuck())
      return Fail(fmt::format("lesson {} did not end in {:.0f} s", tutorialPlayer_->lesson(), TutorialPlayer::kLessonTimeout));
    if (tutorialPlayer_->lessonsSeen() < TutorialManager::kLessonCount)
      return Fail(fmt::format("only {} lessons were played", tutorialPlayer_->lessonsSeen()));
  });
  steps_.back().timeout = 4 * 3600;
  Then("the real records back", [] { return !TutorialRegistered(); }, [this] {
    std::string now = Progress();
    if (now != recordsBeforeTutorial_) return Fail("after the tutorial the player has " + now);
    Say("the tutorial is closed: the player's own records are back as they were: " + now);
  });
  Then("the location running", [] {
    GameManager* hub = GameManager::Instance();
    return hub && !hub->IsScreenOpen() && engine::Time::timeScale() == 1.0f;
  }, [this] { Say("the location runs on over the player's own records"); });
}

}  // namespace app
