#include "app/Autoplay.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/video/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/LocationGround.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/StartScene.h"
#include "game/fishing/Bait.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/Float.h"
#include "game/fishing/Hook.h"
#include "game/fishing/Line.h"
#include "game/fishing/Lure.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"
#include "game/fishing/Weight.h"

namespace app {

namespace {

constexpr std::array<const char*, 5> kStoredKeys = {"PlayerData", "PlayerItemsData", "PlayerSetsData",
                                                    "PlayerLicencesData", "PlayerPersonalRecordsData"};

StartScene* TheStartScene() { return engine::Engine::Get().world().FindObjectOfType<StartScene>(); }

bool MenuOpen() {
  GameManager* hub = GameManager::Instance();
  return hub && hub->addectiveScene.name() == "Main Scene" && engine::Time::timeScale() == 0.0f;
}

// The five keys in the store's file, read back on their own: how many are there at all, and how many hold
// what the game holds in memory. A store that cannot write keeps its keys in memory only, and only the
// file says what the player would come back to.
struct StoredCount {
  int onDisk = 0;
  int asHeld = 0;
  std::string path;
};

StoredCount CountStored() {
  StoredCount c;
  auto* store = engine::Engine::Get().GetService<engine::SettingsStore>();
  if (!store) return c;
  c.path = store->path();
  auto disk = engine::SettingsStore::ReadFromDisk(store->path());
  if (!disk) return c;
  for (const char* key : kStoredKeys) {
    auto it = disk->find(key);
    if (it == disk->end()) continue;
    ++c.onDisk;
    if (store->HasKey(key) && store->GetString(key) == it->second) ++c.asHeld;
  }
  return c;
}

}  // namespace

bool LocationRunning() {
  GameManager* hub = GameManager::Instance();
  return hub && !hub->IsScreenOpen() && !hub->IsSceneOperationUnderWay() && engine::Time::timeScale() == 1.0f &&
         engine::Engine::Get().world().FindObjectOfType<Ostrel::Scenes::MapManager>();
}

namespace {

Ostrel::player::PlayerManager* TheAngler() { return engine::FindObjectOfType<Ostrel::player::PlayerManager>(); }

// The angler stands where the bank meets the water: the ground a step ahead lies at the water's line, or the
// angler may walk no further.
bool AtTheBank(Ostrel::player::PlayerManager* angler) {
  if (!angler) return false;
  engine::Transform* t = angler->transform();
  engine::Vector3 ahead = t->position() + t->forward() * 0.8f;
  return LocationGround::GroundHeight(angler->gameObject(), ahead, 0) <= 0.1f || !angler->CanWalk();
}

// The held rod carries everything its set asks for.
bool RodRigged(Ostrel::player::PlayerManager* angler) {
  Rod* rod = angler ? angler->assignRod.get() : nullptr;
  auto set = angler ? angler->GetSelectedSet() : nullptr;
  if (!rod || !set || !rod->assignReel.get() || !rod->currentRope.get()) return false;
  auto carried = [](const std::shared_ptr<PlayerDataManager::PlayerItem>& slot, bool has) { return slot->IsNull() || has; };
  return carried(set->setFloat, rod->assignFloat.get()) && carried(set->setWeight, rod->assignWeight.get()) &&
         carried(set->setHook, rod->assignHook.get()) && carried(set->setBait, rod->assignBait.get()) &&
         carried(set->setLure, rod->assignLure.get());
}

std::string ItemName(const std::shared_ptr<GameItem>& item) { return item ? item->name : std::string("?"); }

}  // namespace

engine::ui::Button* FindButton(std::string_view nameOrPath) {
  engine::GameObject* g = engine::Engine::Get().world().Find(nameOrPath);
  return g ? g->GetComponent<engine::ui::Button>() : nullptr;
}

bool GraphicOnScreen(std::string_view nameOrPath) {
  engine::GameObject* g = engine::World::current().Find(nameOrPath);
  engine::ui::Graphic* graphic = g ? g->GetComponent<engine::ui::Graphic>() : nullptr;
  return graphic && graphic->isDrawn();
}

bool ButtonOnScreen(std::string_view nameOrPath) {
  engine::ui::Button* button = FindButton(nameOrPath);
  engine::ui::Graphic* graphic = button ? button->targetGraphic() : nullptr;
  return graphic && graphic->isDrawn() && button->IsInteractable();
}

bool ClickButton(engine::input::ScriptedInput& input, std::string_view nameOrPath) {
  if (!ButtonOnScreen(nameOrPath)) return false;
  engine::Vector2 centre = FindButton(nameOrPath)->targetGraphic()->screenRect().center();
  input.MoveMouse(centre);
  input.Click(centre);
  return true;
}

// ---------------------------------------------------------------------------------------------------------

SaveWatch::SaveWatch() { engine::Log::SetCapture(&SaveWatch::Capture, this); }
SaveWatch::~SaveWatch() { engine::Log::SetCapture(nullptr, nullptr); }

void SaveWatch::Capture(void* self, std::string_view, std::string_view line) {
  if (line.find("* AutoSave player data *") != std::string_view::npos) ++static_cast<SaveWatch*>(self)->autoSaves_;
}

// ---------------------------------------------------------------------------------------------------------

Autoplay* Autoplay::Start(Settings settings) {
  engine::GameObject* g = engine::GameObject::Create("Autoplay");
  engine::DontDestroyOnLoad(g);
  auto* autoplay = g->AddComponent<Autoplay>();
  autoplay->settings_ = std::move(settings);
  autoplay->input_ = std::make_unique<engine::input::ScriptedInput>();
  autoplay->saves_ = std::make_unique<SaveWatch>();
  autoplay->Build();
  return autoplay;
}

void Autoplay::Update() {
  if (finished_) return;
  if (current_ >= steps_.size()) return Finish(0);
  Step& step = steps_[current_];
  double now = engine::Time::realtimeSinceStartup();
  if (!begun_) {
    begun_ = true;
    stepStart_ = now;
    if (step.begin) step.begin();
  }
  if (step.ready && !step.ready()) {
    double timeout = step.timeout > 0 ? step.timeout : settings_.stepTimeout;
    if (now - stepStart_ > timeout) Fail(fmt::format("gave up waiting {:.0f} s for {}", timeout, step.what));
    return;
  }
  if (step.act) step.act();
  ++current_;
  begun_ = false;
}

void Autoplay::Then(std::string what, std::function<bool()> ready, std::function<void()> act) {
  steps_.push_back({std::move(what), {}, std::move(ready), std::move(act)});
}

void Autoplay::Pause(double realSeconds) {
  steps_.push_back({"a pause", [this, realSeconds] { pauseUntil_ = engine::Time::realtimeSinceStartup() + realSeconds; },
                    [this] { return engine::Time::realtimeSinceStartup() >= pauseUntil_; }, {}});
}

void Autoplay::Snap(std::string stage) {
  if (settings_.screenshotBase.empty()) return;
  std::string path = settings_.screenshotBase + "-" + stage + ".png";
  auto begin = [this, path] {
    shot_ = 0;
    engine::render::Renderer* renderer = engine::render::Renderer::Get();
    if (!renderer) {
      shot_ = 2;
      return;
    }
    renderer->RequestScreenshot(path, [this](bool written) { shot_ = written ? 1 : 2; });
  };
  steps_.push_back({"the screenshot " + path, begin, [this] { return shot_ != 0; }, [this, path] {
                      if (shot_ != 1) return Fail("the screenshot " + path + " could not be written");
                      Say("screenshot " + path);
                    }});
}

void Autoplay::Click(std::string button) {
  // Pressed where it is drawn, once it is laid out on screen; the press lands in the next frame and the
  // release, which clicks, in the one after.
  Then("the button " + button, [button] { return ButtonOnScreen(button); }, [this, button] { ClickButton(*input_, button); });
}

void Autoplay::Say(std::string_view what) {
  engine::Engine& e = engine::Engine::Get();
  std::string scene = e.scenes().GetActiveScene().name();
  if (GameManager* hub = GameManager::Instance(); hub && hub->IsScreenOpen()) scene += " + " + hub->addectiveScene.name();
  float scale = engine::Time::timeScale();
  std::string clock = fmt::format("clock {} (game {:.1f} s)", scale == 0.0f ? "stopped" : "running", e.time().time);
  std::string saves =
      fmt::format("saves: {} auto, {}/5 keys stored", saves_ ? saves_->autoSaves() : 0, CountStored().onDisk);
  std::fprintf(settings_.out, "[autoplay %6.1f s] %-34s | %-26s | %-30s | %.*s\n", e.time().unscaledTime, scene.c_str(),
               clock.c_str(), saves.c_str(), static_cast<int>(what.size()), what.data());
  std::fflush(settings_.out);
}

void Autoplay::Fail(std::string_view why) {
  Say(fmt::format("FAILED: {}", why));
  Finish(1);
}

int Autoplay::ExitCodeAfterQuit() {
  if (!finished_) {
    std::fputs("autoplay: the run ended before the script did\n", settings_.out);
    return 1;
  }
  if (exitCode_ != 0) return exitCode_;
  // The quitting save is the run's last: what it left on disk is what the player comes back to.
  StoredCount c = CountStored();
  if (c.asHeld < 5) {
    std::fprintf(settings_.out, "autoplay: FAILED: after quitting, %d/5 keys are on disk as the game holds them (%s)\n",
                 c.asHeld, c.path.c_str());
    return 1;
  }
  return 0;
}

void Autoplay::Finish(int code) {
  if (code == 0) Say("the autoplay is through");
  exitCode_ = code;
  finished_ = true;
  engine::Engine::Get().RequestQuit();
}

void Autoplay::Build() {
  Then("the start scene", [] { return TheStartScene() != nullptr; }, [this] {
    auto* player = TheStartScene()->videoPlayer.get();
    if (player && player->isPlaying())
      Say(fmt::format("the intro plays (clip \"{}\", {:.1f} s)", player->clip, player->length()));
    else
      Say("the intro could not play; it ended at once");
  });
  Pause(1.0);
  Snap("intro");
  Then("the end of the intro", [] { StartScene* s = TheStartScene(); return !s || s->isVideoDone; },
       [this] { Say("the intro has ended"); });
  Then("the sign-in choice or the start's load", [] {
    StartScene* s = TheStartScene();
    return !s || s->isLoading() || (s->gpgsContainer.get() && s->gpgsContainer->activeSelf());
  }, [this] {
    StartScene* s = TheStartScene();
    Say(s && !s->isLoading() ? "the sign-in choice shows" : "a sign-in kind is stored: there is no choice to make");
  });
  Pause(0.8);
  Snap("signin");
  // A new player has no sign-in kind: the choice panel shows and local play is pressed on it.
  Then("local play", [] {
    StartScene* s = TheStartScene();
    return !s || s->isLoading() || ButtonOnScreen("LocalPlayButton");
  }, [this] {
    StartScene* s = TheStartScene();
    if (!s || s->isLoading()) return;
    ClickButton(*input_, "LocalPlayButton");
    Say("local play pressed");
  });
  Then("the first location", [] {
    return GameManager::Instance() && engine::Engine::Get().world().FindObjectOfType<Ostrel::Scenes::MapManager>();
  }, [this] {
    GameManager* hub = GameManager::Instance();
    const auto& country = hub->currentCountry;
    const auto* location = country.LocationAt(country.GetLocationIndexBySceneName(hub->currentScene.name()));
    Say(fmt::format("the first location is loaded: {} in {}", location ? location->name : "?", country.GetTranslateName()));
  });
  Then("the menu on top of the location", MenuOpen,
       [this] { Say("the menu is open on top of the location and the clock has stopped"); });
  Pause(1.0);
  Snap("menu");
  // The records save every 30 s of real time, also while the clock stands still under the menu.
  Then("an auto-save with the menu open", [this] { return saves_->autoSaves() >= 1; }, [this] {
    StoredCount c = CountStored();
    if (c.asHeld < 5) return Fail(fmt::format("the auto-save put {}/5 keys on disk in {}", c.asHeld, c.path));
    Say("auto-saved with the menu open; the game clock stood still meanwhile");
  });
  Click("MenuCanvas/MenuPanel/ResumeButton");
  Then("the location after resume", LocationRunning, [this] { Say("resumed: the menu is closed and the clock runs"); });
  // The location fades in from the dark mask.
  Pause(2.5);
  Snap("location");
  Click("HudCanvas/MenuButton");
  Then("the menu from the location's menu button", MenuOpen,
       [this] { Say("the location's menu button opened the menu; the clock has stopped"); });
  Click("MenuCanvas/MenuPanel/ResumeButton");
  Then("the location after the second resume", LocationRunning, [this] { Say("resumed again: the clock runs"); });
  AtTheWater();
  if (settings_.online) BuildOnline();
}

void Autoplay::AtTheWater() {
  Then("the angler at the location", [] { return TheAngler() != nullptr; }, [this] {
    walkFrom_ = TheAngler()->transform()->position();
    Say(fmt::format("the angler stands on the bank at ({:.1f}, {:.1f}, {:.1f})", walkFrom_.x, walkFrom_.y, walkFrom_.z));
  });
  // Walking: the move stick on screen is pressed and pushed forward, and held until the angler reaches the
  // water's edge.
  constexpr const char* kStick = "Angler/TouchInput/MoveJoystick";
  Then("the move stick on screen", [] { return GraphicOnScreen(kStick); }, [this] {
    engine::Rect area = engine::World::current().Find(kStick)->GetComponent<engine::ui::Graphic>()->screenRect();
    engine::Vector2 centre = area.center();
    input_->MoveMouse(centre);
    input_->PressMouse();
    input_->After(2, [centre, area](engine::input::ScriptedInput& in) { in.MoveMouse(centre + engine::Vector2{0, area.height * 0.45f}); });
    Say("the move stick is pushed forward");
  });
  Then("the angler at the water's edge", [] { return AtTheBank(TheAngler()); }, [this] {
    input_->ReleaseMouse();
    engine::Vector3 at = TheAngler()->transform()->position();
    Say(fmt::format("the angler walked {:.1f} m to the bank and stands at the water's edge ({:.2f} m above the water)",
                    engine::Vector3::Distance(at, walkFrom_), at.y));
  });
  Then("the angler standing still", [] {
    auto* angler = TheAngler();
    return angler && angler->playerMode == Ostrel::player::PlayerManager::PlayerMode::Idle;
  }, [this] {
    // The first set, chosen with the gamepad's d-pad left (a set button comes with the game panel).
    input_->ConnectGamepad(true);
    input_->After(1, [](engine::input::ScriptedInput& in) { in.TapButton(engine::input::GamepadButton::DpadLeft); });
    input_->After(4, [](engine::input::ScriptedInput& in) { in.ConnectGamepad(false); });
    Say("the first fishing set is chosen with the gamepad's d-pad left");
  });
  Then("a rod built from the first set", [] { return RodRigged(TheAngler()); }, [this] {
    Rod* rod = TheAngler()->assignRod.get();
    std::string pieces = fmt::format("{} ({:.1f} m), reel {}, line {}", ItemName(rod->gameItem), rod->GetBlankLenght(),
                                     ItemName(rod->assignReel->gameItem), ItemName(rod->assignLine->gameItem));
    auto set = TheAngler()->GetSelectedSet();
    auto add = [&](const char* what, const std::shared_ptr<PlayerDataManager::PlayerItem>& slot) {
      if (!slot->IsNull()) pieces += fmt::format(", {} {}", what, ItemName(slot->GetGameItem()));
    };
    add("float", set->setFloat);
    add("sinker", set->setWeight);
    add("hook", set->setHook);
    add("bait", set->setBait);
    add("lure", set->setLure);
    Say("a rod is built from the first set and shown in the hands: " + pieces);
  });
  Pause(1.5);
  Snap("angler");
}

}  // namespace app
