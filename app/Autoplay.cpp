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
#include "engine/platform/Adverts.h"
#include "engine/ui/Text.h"
#include "game/core/GameItem.h"
#include "game/online/AdmobViewAdPanel.h"
#include "game/core/GameManager.h"
#include "game/core/LocationGround.h"
#include "game/core/MapManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerDataManager.h"
#include "game/core/StartScene.h"
#include "engine/core/Layers.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/Fish.h"
#include "game/fishing/PlayerCastManager.h"
#include "game/fishing/PlayerFishingManager.h"
#include "game/fishing/fish/FishController.h"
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

PlayerData* Profile() {
  PlayerDataManager* records = PlayerDataManager::instance();
  return records ? records->GetPlayerData().get() : nullptr;
}

int UnitWeight() {
  PlayerData* profile = Profile();
  return profile ? static_cast<int>(profile->unitWeight) : -1;
}

float SilverCoins() {
  PlayerData* profile = Profile();
  return profile ? profile->playerSilverCoins : 0;
}

// The weight unit in the profile as the store's file holds it: what a later run starts with.
int StoredUnitWeight() {
  auto* store = engine::Engine::Get().GetService<engine::SettingsStore>();
  if (!store) return -1;
  auto disk = engine::SettingsStore::ReadFromDisk(store->path());
  if (!disk) return -1;
  auto it = disk->find("PlayerData");
  if (it == disk->end()) return -1;
  PlayerData stored;
  if (!engine::FromJsonOverwrite(it->second, stored)) return -1;
  return static_cast<int>(stored.unitWeight);
}

// The text of a label by path, or "" when there is none.
std::string LabelText(std::string_view path) {
  engine::GameObject* g = engine::Engine::Get().world().Find(path);
  auto* text = g ? g->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text() : std::string();
}

}  // namespace

// The advert manager's countdown before an interstitial, or the interstitial itself on screen.
bool InterstitialInTheWay() {
  if (engine::FindObjectOfType<Ostrel::Admob::ViewAdPanel>()) return true;
  auto* adverts = engine::Engine::Get().GetService<engine::DesktopAdverts>();
  const engine::DesktopAdverts::Showing* showing = adverts ? adverts->showing() : nullptr;
  return showing && showing->advert->kind() == engine::Advert::Kind::Interstitial;
}

bool LocationRunning() {
  GameManager* hub = GameManager::Instance();
  return hub && !hub->IsScreenOpen() && !hub->IsSceneOperationUnderWay() && engine::Time::timeScale() == 1.0f &&
         engine::Engine::Get().world().FindObjectOfType<Ostrel::Scenes::MapManager>();
}

namespace {

Ostrel::player::PlayerManager* TheAngler() { return engine::FindObjectOfType<Ostrel::player::PlayerManager>(); }

using FishingMode = Ostrel::player::PlayerFishingManager::FishingMode;
using FishStage = FishController::FishStage;

Rod* HeldRod() {
  Ostrel::player::PlayerManager* angler = TheAngler();
  return angler ? angler->assignRod.get() : nullptr;
}

FishController* RodFish() {
  Rod* rod = HeldRod();
  return rod ? dynamic_cast<FishController*>(rod->currentFish.get()) : nullptr;
}

FishingMode TheFishingMode() {
  Ostrel::player::PlayerManager* angler = TheAngler();
  return angler ? angler->GetFishingMode() : FishingMode::Idle;
}

// The screen point over the water `metres` ahead of the angler, when the camera shows water there: its own
// ray through that point meets the water before the bank.
bool WaterOnScreen(float metres, engine::Vector2& screen) {
  engine::render::Camera* camera = engine::render::Camera::main();
  Ostrel::player::PlayerManager* angler = TheAngler();
  if (!camera || !angler) return false;
  engine::Vector3 ahead = angler->transform()->forward();
  ahead.y = 0;
  engine::Vector3 at = angler->transform()->position() + ahead.Normalized() * metres;
  at.y = 0;
  engine::Vector3 p = camera->WorldToScreenPoint(at);
  if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > camera->pixelWidth() || p.y > camera->pixelHeight()) return false;
  screen = {p.x, p.y};
  static const int kMask = engine::LayerMask::GetMask({"Water", "Terrain", "UI", "RodPod"});
  engine::RaycastHit hit;
  return engine::Physics::Raycast(camera->ScreenPointToRay(screen), &hit, 100, kMask, engine::QueryTriggers::Collide) &&
         hit.layer == engine::LayerMask::NameToLayer("Water");
}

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
  double now = engine::Time::realtimeSinceStartup();
  // An interstitial comes when it will, as it would for a player: its countdown is waited out, the advert
  // closed with its button, and the step under way goes on from there with its time back.
  if (InterstitialInTheWay()) {
    if (!interstitialSince_) {
      interstitialSince_ = now;
      Say("an interstitial advert comes up over the screen");
    }
    // A click takes two frames; the next may come once this one has had its time.
    if (now - interstitialClick_ > 0.5 && ClickButton(*input_, "AdvertPanel/Close")) {
      interstitialClick_ = now;
      Say("the interstitial advert is closed with its close button");
    }
    return;
  }
  if (interstitialSince_) {
    stepStart_ += now - *interstitialSince_;
    interstitialSince_.reset();
  }
  Step& step = steps_[current_];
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
  SettingsPages();
  RewardedAdvert();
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
  BuildFishing();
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

// The settings window of the menu: each page in turn, the weight unit set to pounds on the gameplay page and
// the language to Polish on the language page; back in the menu, the texts read in Polish.
void Autoplay::SettingsPages() {
  const std::string screen = "MenuCanvas/SettingsContainer/Window/Pages/SettingsScreen/";
  Click("MenuCanvas/MenuPanel/SettingsButton");
  Then("the settings' language page", [screen] { return ButtonOnScreen(screen + "Pages/LanguagePage/Polski"); },
       [this] { Say("the settings open on the language page"); });
  Pause(0.5);
  Snap("settings-language");
  Click(screen + "Tabs/GameplayTab");
  Click(screen + "Pages/GameplayPage/WeightUnit/Button1");
  Then("pounds", [] { return UnitWeight() == 1; }, [this] { Say("gameplay page: the weight unit is now pounds"); });
  Pause(0.5);
  Snap("settings-gameplay");
  Click(screen + "Tabs/GraphicsTab");
  Pause(0.5);
  Snap("settings-graphics");
  Then("the gameplay page's save", [] { return StoredUnitWeight() == 1; },
       [this] { Say("the gameplay page saved the profile as it closed: pounds are on disk"); });
  Click(screen + "Tabs/SoundTab");
  Pause(0.5);
  Snap("settings-sound");
  Click(screen + "Tabs/LanguageTab");
  Click(screen + "Pages/LanguagePage/Polski");
  Then("Polish texts", [screen] { return LabelText(screen + "Tabs/SoundTab/Label") == "Dźwięk"; },
       [this] { Say("language page: Polish chosen; the tabs read Język, Rozgrywka, Grafika, Dźwięk"); });
  Pause(0.5);
  Snap("settings-polish");
  Click("MenuCanvas/SettingsContainer/Window/BackButton");
  Then("the menu in Polish", [] { return LabelText("MenuCanvas/MenuPanel/ResumeButton/Label") == "Wróć do gry"; }, [this] {
    GameManager* hub = GameManager::Instance();
    Say(fmt::format("back in the menu, in Polish (\"{}\"); weights now read like \"{}\"",
                    LabelText("MenuCanvas/MenuPanel/ResumeButton/Label"), hub ? hub->ConvertWeight(1.5f, "F2") : "?"));
  });
}

// The menu's advert reward button: the desktop stand-in's advert counts down, its close button is pressed,
// and the reward arrives in silver coins with its notice.
void Autoplay::RewardedAdvert() {
  const std::string button = "MenuCanvas/RewardButtons/WatchAdvert/Button";
  auto silver = std::make_shared<float>(0);
  Then("the advert reward button", [button] { return ButtonOnScreen(button); }, [this, button, silver] {
    *silver = SilverCoins();
    ClickButton(*input_, button);
    Say(fmt::format("the advert reward button pressed with {} silver", *silver));
  });
  Then("the advert's close button", [] { return ButtonOnScreen("AdvertPanel/Close"); },
       [this] { Say("the stand-in advert ran its countdown; its close button is on"); });
  Snap("advert");
  Click("AdvertPanel/Close");
  Then("the reward in silver", [silver] { return SilverCoins() > *silver; }, [this, silver] {
    Say(fmt::format("rewarded: {} silver now, {} more", SilverCoins(), SilverCoins() - *silver));
  });
  Pause(1.0);
  Snap("rewarded");
}

void Autoplay::BuildFishing() {
  using engine::input::GamepadButton;
  // The player takes the gamepad again: the right stick is the rod, the left trigger reels; the cast point is
  // picked on the water with the pointer, as on a touch screen.
  Then("the rod rigged in the hands", [] {
    Rod* rod = HeldRod();
    return rod && rod->currentRope.get() && rod->assignFloat.get() && rod->assignBait.get();
  }, [this] { input_->ConnectGamepad(true); });
  Pause(1.0);
  Then("a point on the water ahead", [this] {
    engine::Vector2 screen;
    for (float metres : {16.0f, 14.0f, 18.0f, 12.0f, 20.0f, 10.0f, 24.0f, 8.0f})
      if (WaterOnScreen(metres, screen)) {
        castScreen_ = screen;
        return true;
      }
    return false;
  }, [this] {
    input_->MoveMouse(castScreen_);
    input_->PressMouse();
  });
  Then("the cast cursor on the water", [] {
    auto* cast = TheAngler()->GetPlayerCastManager();
    return cast && cast->currentCastCursor.get();
  }, [this] { Say("the cast cursor shows on the water under the finger"); });
  // The camera swings to the cast view while the finger rests; the cursor follows the water under it.
  Pause(2.5);
  Then("the finger off the water", [] { return true; }, [this] {
    input_->ReleaseMouse();
    auto* cast = TheAngler()->GetPlayerCastManager();
    engine::Vector3 p = cast->GetCastWaterPosition();
    float d = engine::Vector3::Distance(HeldRod()->GetStartLinePointPosition(), p);
    Say(fmt::format("the finger lifts: the cursor stays on the water at ({:.1f}, {:.1f}), {:.1f} m from the rod tip",
                    p.x, p.z, d));
  });
  Pause(0.5);
  Snap("cast-cursor");
  Click("CastCursor");
  Then("the cast", [] { return TheFishingMode() != FishingMode::Idle; }, [this] {
    auto* controller = TheAngler()->playerFishingManager.get();
    const char* kind = TheFishingMode() == FishingMode::CastNear     ? "near"
                       : TheFishingMode() == FishingMode::CastMedium ? "medium"
                                                                      : "far";
    Say(fmt::format("a {} cast of {:.1f} m", kind, controller->castingPointDistance));
  });
  Then("the line in flight", [] { return TheFishingMode() == FishingMode::CastFollow; },
       [this] { Say("the line flies out to the point"); });
  Then("the line settled on the water", [] { return TheFishingMode() == FishingMode::Fishing; }, [this] {
    engine::Vector3 end = HeldRod()->currentRope->GetContainerBody(0)->transform()->position();
    Say(fmt::format("the float lies on the water at ({:.1f}, {:.1f}): fishing", end.x, end.z));
  });
  // Bites are checked every 6 s of game time, and a fish may refuse the bait: minutes may pass.
  Then("a bite", [] {
    FishController* fish = RodFish();
    return fish && fish->fishStage == FishStage::Bite;
  }, [this] {
    FishController* fish = RodFish();
    Say(fmt::format("a bite: a {} takes the bait", fish->fishSO ? fish->fishSO->fishName : "fish"));
  });
  steps_.back().timeout = 900;
  Snap("bite");
  // The strike: the rod stick up past 0.7 while the fish bites. A fish that lets go first is waited for
  // again with the stick down, so the next bite is armed.
  Then("a hooked fish", [this] {
    FishController* fish = RodFish();
    if (fish && fish->fishStage == FishStage::IsCatch) return true;
    input_->SetAxis(3, fish && fish->fishStage == FishStage::Bite ? -0.9f : 0.0f);
    return false;
  }, [this] {
    input_->SetAxis(3, 0);
    input_->PressButton(GamepadButton::LeftTrigger);
    reelingSince_ = engine::Time::time();
    FishController* fish = RodFish();
    Say(fmt::format("struck: the {} is hooked; reeling in", fish->fishSO ? fish->fishSO->fishName : "fish"));
  });
  steps_.back().timeout = 900;
  Then("the fight under way", [this] {
    Rod* rod = HeldRod();
    return (rod && rod->fishPointer.get() && rod->currentLineTension > 0.05f &&
            engine::Time::time() - reelingSince_ > 2.0) ||
           TheFishingMode() != FishingMode::Fishing;
  }, [this] {
    Rod* rod = HeldRod();
    FishController* fish = RodFish();
    if (fish && TheFishingMode() == FishingMode::Fishing)
      Say(fmt::format("the fight: the fish is {:.1f} m out, the line stretched {:.2f} m, stamina {:.2f}",
                      engine::Vector3::Distance(rod->GetStartLinePointPosition(), fish->transform()->position()),
                      rod->currentLineTension, fish->stamina));
  });
  Snap("fight");
  Then("the fish at the bank", [] {
    FishingMode m = TheFishingMode();
    return m == FishingMode::GetFish || m == FishingMode::GetFishLandingNet || m == FishingMode::FishHeld;
  }, [this] {
    input_->ReleaseButton(GamepadButton::LeftTrigger);
    Say(TheFishingMode() == FishingMode::GetFishLandingNet ? "the fish is at the bank: landing it with the net"
                                                           : "the fish is at the bank: landing it by hand");
  });
  steps_.back().timeout = 600;
  Then("the fish in the hand", [] { return TheFishingMode() == FishingMode::FishHeld; }, [this] {
    auto* fish = dynamic_cast<FishController*>(TheAngler()->currentFishHeld.get());
    if (!fish) return Fail("the angler holds no fish");
    GameManager* hub = GameManager::Instance();
    Say(fmt::format("caught: {} ({}), {} kg, {:.1f} cm ({})", fish->fishSO ? fish->fishSO->fishName : "?",
                    fish->fishSO ? fish->fishSO->assetName : "?", fmt::format("{:.3f}", fish->weight),
                    fish->GetLenght(), hub ? hub->ConvertWeight(fish->weight, "F2") : ""));
  });
  steps_.back().timeout = 120;
  // The camera turns slowly to the catch.
  Pause(1.5);
  Snap("fish-in-hand");
}

}  // namespace app
