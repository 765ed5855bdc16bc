// The scene flow on the real scenes: the start, screens over a location and the clock they stop, location
// loads behind their panel, and what each location's controller does every frame.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/Water.h"
#include "engine/render/Terrain.h"
#include "engine/render/WaterSurface.h"
#include "engine/render/video/VideoPlayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameContent.h"
#include "game/core/LoadingLocationScenePanel.h"
#include "game/core/MainScene.h"
#include "game/core/MapManager.h"
#include "game/core/MessageBox.h"
#include "game/core/StartScene.h"
#include "tests/game/core/HubProbes.h"
#include "tests/game/core/SaveFixture.h"

namespace gamecoretest {
namespace {

using Ostrel::Scenes::MapManager;
using Quality = PlayerData::GraphicsQuality;

constexpr const char* kHome = "HomeLocationScene";
constexpr const char* kMenu = "Main Scene";
// A location of the home country: the licence gate lets a new player stay there.
constexpr const char* kLicensedLocation = "PolandReservoirScene";
// A location of a country a new player holds no licence for.
constexpr const char* kUnlicensedLocation = "GermanyLakeScene";
constexpr double kFrame = 1.0 / 60.0;
// Frames for waits of whole seconds, where a frame's precision does not matter.
constexpr double kLongFrame = 0.05;

// The heads-up game panel of a location, as the controller finds it by its type name.
class GamePanelStandIn : public engine::Component {
 public:
  ENGINE_TYPE_NAME("GamePanel")
};

// The tournament's results panel while it shows.
class ResultsPanelStandIn : public engine::Component {
 public:
  ENGINE_TYPE_NAME("TournamentDonePanel")
};

class SceneFlowTest : public ::testing::Test {
 protected:
  engine::SceneManager& Scenes() { return env->engine->scenes(); }
  static GameManager* Hub() { return GameManager::Instance(); }
  static PlayerDataManager* Records() { return PlayerDataManager::instance(); }
  static std::shared_ptr<PlayerData> Profile() { return Records() ? Records()->GetPlayerData() : nullptr; }
  std::string Active() { return Scenes().GetActiveScene().name(); }
  static std::string Screen() { return Hub() && Hub()->IsScreenOpen() ? Hub()->addectiveScene.name() : std::string(); }
  static bool Playing() {
    return Hub() && !Hub()->IsScreenOpen() && !Hub()->IsSceneOperationUnderWay() && engine::Time::timeScale() == 1.0f;
  }
  static bool MenuOpen() {
    return Screen() == kMenu && !Hub()->IsSceneOperationUnderWay() && engine::Time::timeScale() == 0.0f;
  }
  // The scene is the active one and its controller is there.
  bool AtLocation(std::string_view scene) {
    return Active() == scene && Map() && Map()->gameObject()->scene() == Scenes().GetActiveScene().get();
  }
  MapManager* Map() { return env->engine->world().FindObjectOfType<MapManager>(); }
  double RealTime() const { return env->engine->time().unscaledTime; }
  double GameTime() const { return env->engine->time().time; }

  void Step(double seconds = kFrame) { env->Step(seconds); }
  // Frames of `frame` real seconds until `done` holds, for at most `limit` real seconds.
  bool RunUntil(const std::function<bool()>& done, double limit = 10, double frame = kFrame) {
    for (double t = 0; t < limit; t += frame) {
      if (done()) return true;
      Step(frame);
    }
    return done();
  }
  void RealSeconds(double seconds, double frame = kFrame) {
    RunUntil([] { return false; }, seconds, frame);
  }

  // The first location of a run, loaded as the start loads it, with the menu the hub opens on top.
  void ArriveWithMenu(const std::string& scene = kHome) {
    ASSERT_TRUE(Scenes().LoadScene(scene).IsValid());
    ASSERT_TRUE(RunUntil(MenuOpen)) << "the hub's first start opens the menu over " << scene;
  }
  void Resume() {
    Hub()->UnloadAddectiveScene();
    ASSERT_TRUE(RunUntil(Playing));
  }

  std::unique_ptr<GameCoreEngine> env = std::make_unique<GameCoreEngine>();
};

// ---------------------------------------------------------------------------------------------------------
// The start

TEST_F(SceneFlowTest, TheStartWaitsForTheIntrosEndAndASignInKind) {
  struct Case {
    const char* name;
    std::function<void(StartScene&)> prepare;  // before the start's first frame
    double introAtLeast, introAtMost;          // real seconds until the start goes on
  };
  const Case cases[] = {
      {"the authored intro plays to its end", [](StartScene&) {}, 2.9, 3.1},
      {"a clip that is not there ends at once",
       [](StartScene& s) { s.videoPlayer->clip = "NoSuchClip"; }, 0, 0},
      {"a start without its intro player goes on", [](StartScene& s) { s.videoPlayer.reset(); }, 0, 0},
      {"an intro player that is switched off counts as ended",
       [](StartScene& s) { s.videoPlayer->gameObject()->SetActive(false); }, 0, 0},
      // A clip that never reaches its end is cut 2 s past its length.
      {"a looping intro", [](StartScene& s) { s.videoPlayer->loop = true; }, 4.9, 5.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.reset();
    env = std::make_unique<GameCoreEngine>();
    LogCapture log;
    ASSERT_TRUE(Scenes().LoadScene("Start scene").IsValid());
    StartScene* start = env->engine->world().FindObjectOfType<StartScene>();
    ASSERT_NE(start, nullptr);
    c.prepare(*start);
    engine::Ref<engine::render::video::VideoPlayer> intro = start->videoPlayer;
    engine::GameObject* choice = start->gpgsContainer.get();
    ASSERT_NE(choice, nullptr);
    // A reset from under a screen comes back here with the clock stopped.
    engine::Time::SetTimeScale(0);
    Step();
    double began = RealTime();
    ASSERT_TRUE(RunUntil([&] { return start->isVideoDone; }, 8, kLongFrame));
    double played = RealTime() - began;
    EXPECT_GE(played, c.introAtLeast);
    EXPECT_LE(played, c.introAtMost);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    if (auto* player = intro.get()) {
      EXPECT_FALSE(player->isActiveAndEnabled()) << "the intro is put away once it ends";
    }

    // The sign-in choice shows and holds the start until a sign-in kind is set.
    Step();
    EXPECT_TRUE(choice->activeInHierarchy());
    RealSeconds(2, 0.1);
    EXPECT_FALSE(start->isLoading());
    EXPECT_FALSE(start->gameArtLoading->activeSelf());
    Profile()->loginType = PlayerData::LoginType::Local;
    Step();
    EXPECT_TRUE(start->isLoading());
    EXPECT_TRUE(start->gameArtLoading->activeSelf());
    RealSeconds(0.5, 0.1);
    EXPECT_EQ(log.Count("Loading MainScene"), 1) << "one start-load";
  }
}

// A returning player goes back to the last location; anything that is not a location of both the world and
// the build sends the player home. The start reads the name and never writes it, and waits 1 s of real time
// behind its loading art before it loads.
TEST_F(SceneFlowTest, TheStartLoadsTheStoredLastLocationOrHome) {
  struct Case {
    const char* stored;
    const char* loads;
  };
  const Case cases[] = {
      {"", kHome},
      {kLicensedLocation, kLicensedLocation},
      {"NoSuchScene", kHome},
      {kMenu, kHome},
      {"LostLakeScene", kHome},  // a location of the world data that the build lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    env.reset();
    env = std::make_unique<GameCoreEngine>();
    GameManager::FishingCountry::Location lost;
    lost.name = "Lost Lake";
    lost.locationSceneName = "LostLakeScene";
    GameContent::Get().fishingCountries.front().locations.push_back(lost);
    ASSERT_TRUE(Scenes().LoadScene("Start scene").IsValid());
    StartScene* start = env->engine->world().FindObjectOfType<StartScene>();
    start->videoPlayer->clip.clear();  // straight to the choice
    Step();
    Profile()->lastPlayingSceneName = c.stored;
    Profile()->loginType = PlayerData::LoginType::Local;
    ASSERT_TRUE(RunUntil([&] { return start->isLoading(); }));
    double loadingShown = RealTime();
    ASSERT_TRUE(RunUntil([&] { return Active() != "Start scene"; }, 10, kLongFrame));
    EXPECT_GE(RealTime() - loadingShown, 1.0);
    EXPECT_LE(RealTime() - loadingShown, 1.0 + 6 * kLongFrame);
    EXPECT_TRUE(AtLocation(c.loads)) << Active();
    EXPECT_EQ(Profile()->lastPlayingSceneName, c.stored);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Screens over a location

TEST_F(SceneFlowTest, ASwitchKeepsTheClockStoppedOnEveryFrame) {
  struct Case {
    const char* to;
    const char* opens;  // the screen on top afterwards, "" for none
  };
  const Case cases[] = {
      {kMenu, kMenu},
      // A screen that cannot open leaves the location playing, not stopped with nothing on top.
      {"NoSuchScreen", ""},
  };
  ArriveWithMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    if (!MenuOpen()) {
      Hub()->LoadScene(kMenu);
      ASSERT_TRUE(RunUntil(MenuOpen));
    }
    engine::SceneHandle before = Hub()->addectiveScene;
    double stopped = GameTime();
    Hub()->SwitchScene(c.to);
    int frames = 0;
    while (Hub()->IsSceneOperationUnderWay() && frames < 60) {
      Step();
      ++frames;
      if (Hub()->IsSceneOperationUnderWay()) {
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "frame " << frames;
      }
    }
    ASSERT_FALSE(Hub()->IsSceneOperationUnderWay());
    EXPECT_FALSE(before.IsValid()) << "the old screen is gone";
    EXPECT_EQ(Screen(), c.opens);
    EXPECT_EQ(Active(), kHome);
    if (*c.opens) {
      EXPECT_NE(Hub()->addectiveScene, before);
      EXPECT_EQ(engine::Time::timeScale(), 0.0f);
      EXPECT_EQ(GameTime(), stopped);
    } else {
      EXPECT_TRUE(Playing());
    }
  }
}

// One request at a time: a second one while a screen opens or closes is ignored, and a screen that is open
// is replaced only by a switch.
TEST_F(SceneFlowTest, ARequestDuringAnotherOperationIsIgnoredAndTheOperationRunsOnce) {
  struct Case {
    const char* name;
    bool menuOpen;                          // before the first request
    std::function<void(GameManager&)> ask;  // every frame until nothing is under way
    int loads, unloads;                     // screen loads and unloads that took place
    const char* screen;                     // on top afterwards
  };
  const Case cases[] = {
      {"the menu button tapped twice", false, [](GameManager& h) { h.LoadScene(kMenu); }, 1, 0, kMenu},
      {"resume asked every frame", true, [](GameManager& h) { h.UnloadAddectiveScene(); }, 0, 1, ""},
      {"a switch tapped twice", true, [](GameManager& h) { h.SwitchScene(kMenu); }, 1, 1, kMenu},
      {"a screen asked for while one is open", true, [](GameManager& h) { h.LoadScene(kMenu); }, 0, 0, kMenu},
      {"resume with no screen open", false, [](GameManager& h) { h.UnloadAddectiveScene(); }, 0, 0, ""},
  };
  ArriveWithMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.menuOpen != MenuOpen()) {
      if (c.menuOpen) Hub()->LoadScene(kMenu);
      else Hub()->UnloadAddectiveScene();
      ASSERT_TRUE(RunUntil([&] { return c.menuOpen ? MenuOpen() : Playing(); }));
    }
    int scenesBefore = Scenes().sceneCount();
    LogCapture log;
    // The first two asks fall in one frame: a double tap.
    c.ask(*Hub());
    c.ask(*Hub());
    for (int frame = 0; frame < 60; ++frame) {
      Step();
      if (!Hub()->IsSceneOperationUnderWay()) break;
      c.ask(*Hub());
    }
    EXPECT_EQ(log.Count("Scene loaded"), c.loads);
    EXPECT_EQ(log.Count("Scene unloaded"), c.unloads);
    EXPECT_EQ(Screen(), c.screen);
    EXPECT_EQ(Scenes().sceneCount(), scenesBefore + (*c.screen ? 1 : 0) - (c.menuOpen ? 1 : 0));
    EXPECT_EQ(engine::Time::timeScale(), *c.screen ? 0.0f : 1.0f);
    EXPECT_EQ(Active(), kHome);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Location loads

// From a screen with the clock stopped (the world map's location card): the loading panel names the place,
// 2 s of real time pass, then the location replaces both the location and the screen.
TEST_F(SceneFlowTest, ALocationLoadsBehindItsPanelWhileTheClockIsStopped) {
  struct Case {
    const char* name;
    bool givenCanvas;  // the menu's canvas; otherwise the panel finds one itself
    const char* to;
  };
  const Case cases[] = {
      {"on the caller's canvas", true, kLicensedLocation},
      {"on the top canvas when the caller gives none", false, "PolandRiverScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.reset();
    env = std::make_unique<GameCoreEngine>();
    ArriveWithMenu();
    MainScene* menu = env->engine->world().FindObjectOfType<MainScene>();
    ASSERT_NE(menu, nullptr);
    engine::Transform* menuCanvas = env->engine->world().FindObjectOfType<AddectiveSceneCanvas>()->transform();
    engine::Transform* expectedParent = menuCanvas;
    if (!c.givenCanvas) {
      auto* ui = engine::ui::UiSystem::current();
      ASSERT_TRUE(ui && ui->ActiveCanvas());
      expectedParent = ui->ActiveCanvas()->transform();
    }
    const GameManager::FishingCountry* country = Hub()->GetFishingCountryBySceneName(c.to);
    ASSERT_NE(country, nullptr);
    const auto& location = country->locations[static_cast<size_t>(country->GetLocationIndexBySceneName(c.to))];

    double stopped = GameTime();
    double asked = RealTime();
    menu->StartCoroutine(Hub()->LoadLocationScene(c.to, c.givenCanvas ? menuCanvas : nullptr));
    ASSERT_TRUE(Hub()->IsSceneOperationUnderWay());
    LoadingLocationScenePanel* panel = nullptr;
    auto findPanel = [&] { return (panel = env->engine->world().FindObjectOfType<LoadingLocationScenePanel>()); };
    ASSERT_TRUE(RunUntil(findPanel, 1));
    EXPECT_EQ(panel->transform()->parent(), expectedParent);
    EXPECT_EQ(panel->countryNameText->text(), country->name);
    EXPECT_EQ(panel->locationNameText->text(), location.name);
    EXPECT_EQ(panel->locationImage->spriteName(), location.locationImage);

    double arrived = -1;
    auto arrival = [&] {
      if (Active() != kHome && arrived < 0) arrived = RealTime();
      if (arrived < 0) {
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(GameTime(), stopped);
      }
      return arrived >= 0 && !Hub()->IsSceneOperationUnderWay();
    };
    ASSERT_TRUE(RunUntil(arrival, 10, kLongFrame));
    EXPECT_GE(arrived - asked, 2.0);
    EXPECT_LE(arrived - asked, 2.0 + 6 * kLongFrame);
    Step();  // the new location's controller starts
    EXPECT_TRUE(AtLocation(c.to));
    EXPECT_EQ(Hub()->currentScene.name(), c.to);
    EXPECT_EQ(Hub()->currentCountry.name, country->name);
    EXPECT_EQ(Profile()->lastPlayingSceneName, c.to);
    EXPECT_FALSE(Hub()->IsScreenOpen()) << "the screen went with the old location";
    EXPECT_EQ(env->engine->world().FindObjectOfType<MainScene>(true), nullptr);
    EXPECT_EQ(env->engine->world().FindObjectOfType<LoadingLocationScenePanel>(true), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Scenes().GetSceneByName(kHome).IsValid());
    // A later location load opens no menu: only the first location of a run does.
    RealSeconds(1, 0.1);
    EXPECT_TRUE(Playing());
  }
}

TEST_F(SceneFlowTest, ALocationLoadThatCannotHappenLeavesEverythingAsItWas) {
  ArriveWithMenu();
  Resume();
  LogCapture log;
  MapManager* map = Map();
  Profile()->lastPlayingSceneName = kHome;
  map->StartCoroutine(Hub()->LoadLocationScene("NoSuchScene", nullptr));
  // A second tap on the card while the first load runs.
  map->StartCoroutine(Hub()->LoadLocationScene(kLicensedLocation, nullptr));
  RealSeconds(3, 0.1);
  EXPECT_EQ(log.Count("Start location show loading panel"), 1);
  EXPECT_TRUE(AtLocation(kHome));
  EXPECT_EQ(env->engine->world().FindObjectOfType<LoadingLocationScenePanel>(true), nullptr)
      << "the panel must not cover the location for good";
  EXPECT_EQ(Profile()->lastPlayingSceneName, kHome);
  EXPECT_TRUE(Playing());
}

// ---------------------------------------------------------------------------------------------------------
// The location's controller

class LocationControllerTest : public SceneFlowTest {
 protected:
  void SetUp() override {
    ArriveWithMenu();
    Resume();
    // An inert template in place of the in-game tournament panel, which is not authored yet.
    Hub()->tournamentPanelTemplate.name = "Location/Rock";
  }
  // A later location of the run, with a game panel like the played ones have.
  void Visit(const std::string& scene) {
    ASSERT_TRUE(Scenes().LoadScene(scene).IsValid());
    MakeGamePanel();
  }
  // The location's own game panel (every location scene has one), else a stand-in.
  static engine::Transform* MakeGamePanel() {
    for (auto& made : engine::Engine::Get().world().objects())
      if (made && made->activeInHierarchy() && made->GetComponentByTypeName("GamePanel")) return made->transform();
    auto* g = engine::GameObject::Create("GamePanel");
    g->AddComponent<engine::ui::RectTransform>();
    g->AddComponent<GamePanelStandIn>();
    return g->transform();
  }
  engine::Component* ResultsPanel() {
    return engine::GameObject::Create("TournamentDonePanel")->AddComponent<ResultsPanelStandIn>();
  }
};

TEST_F(LocationControllerTest, TheLicenceGateSendsAnUnlicensedLocationHomeOnce) {
  using Tournament = ServerDataStructures::TournamentData;
  struct Case {
    const char* name;
    const char* scene;
    Tournament tournament;
    bool withoutLicences;
    bool sentHome;
  };
  const Case cases[] = {
      {"a location of a licensed country", kLicensedLocation, {}, false, false},
      {"home without its licence", kHome, {}, true, false},
      {"an unlicensed country", kUnlicensedLocation, {}, false, true},
      {"a quick tournament of another location", kUnlicensedLocation,
       {.ID = 7, .TYPE = "QUICK", .COUNTRY_NAME = "Germany", .LOCATION_INDEX = 1}, false, true},
      {"a daily tournament", kUnlicensedLocation, {.ID = 8, .TYPE = "DAILY"}, false, true},
  };
  auto licences = Records()->playerCountryLicence;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hub()->currentTournament = c.tournament;
    Records()->playerCountryLicence = c.withoutLicences ? decltype(licences){} : licences;
    LogCapture log;
    Visit(c.scene);
    RealSeconds(3, 0.1);
    EXPECT_TRUE(AtLocation(c.sentHome ? kHome : c.scene)) << Active();
    EXPECT_EQ(log.Count("Start location show loading panel"), c.sentHome ? 1 : 0);
    if (c.sentHome) {
      EXPECT_EQ(Profile()->lastPlayingSceneName, kHome);
    }
    EXPECT_TRUE(Playing());
  }
}

// An unlicensed location reached through its own quick tournament stays while the tournament runs and while
// its results show; then the player goes home.
TEST_F(LocationControllerTest, ATournamentOfThisLocationHoldsTheLicenceGateUntilItsResultsClose) {
  Hub()->currentTournament = {.ID = 7, .TYPE = "QUICK", .COUNTRY_NAME = "Germany", .LOCATION_INDEX = 0};
  LogCapture log;
  Visit(kUnlicensedLocation);
  MapManager* map = Map();
  ASSERT_EQ(map->GetCountryName(), "Germany");
  ASSERT_EQ(map->GetLocationIndex(), 0);
  RealSeconds(3, 0.1);
  EXPECT_TRUE(AtLocation(kUnlicensedLocation));
  engine::Ref<engine::GameObject> panel = map->tournamentInGamePanel;
  ASSERT_TRUE(panel.get());
  EXPECT_NE(panel->transform()->parent()->gameObject()->GetComponentByTypeName("GamePanel"), nullptr);

  engine::Ref<engine::Component> results = ResultsPanel();
  Hub()->tournamentDonePanel = results.get();
  Hub()->currentTournament.Reset();
  RealSeconds(3, 0.1);
  EXPECT_EQ(panel.get(), nullptr) << "the tournament is over";
  EXPECT_TRUE(AtLocation(kUnlicensedLocation)) << "its results still show";

  engine::Destroy(results->gameObject());
  RealSeconds(3, 0.1);
  EXPECT_TRUE(AtLocation(kHome));
  EXPECT_EQ(log.Count("Start location show loading panel"), 1);
}

// A run that starts at a location the player may no longer fish (a stored last location whose licence went
// with the account's VIP state): the menu the hub opens there finishes opening, then the player goes home, with
// the clock running and no menu over home.
TEST_F(SceneFlowTest, AnUnlicensedFirstLocationLetsItsMenuOpenThenGoesHome) {
  LogCapture log;
  ASSERT_TRUE(Scenes().LoadScene(kUnlicensedLocation).IsValid());
  bool menuShown = false;
  ASSERT_TRUE(RunUntil([&] {
    menuShown = menuShown || (Screen() == kMenu && engine::Time::timeScale() == 0.0f);
    return AtLocation(kHome) && !Hub()->IsSceneOperationUnderWay();
  }, 10, kLongFrame));
  EXPECT_TRUE(menuShown);
  EXPECT_EQ(log.Count("Scene loaded"), 1);
  RealSeconds(1, 0.1);
  EXPECT_TRUE(Playing());
  EXPECT_TRUE(AtLocation(kHome));
  EXPECT_EQ(Profile()->lastPlayingSceneName, kHome);
}

// Backspace hides the heads-up display; a screen hides it too and takes its pointer rays, and closing the
// screen brings back what the player chose.
TEST_F(LocationControllerTest, TheHiddenHeadsUpDisplayComesBackHiddenAfterTheMenu) {
  engine::input::ScriptedInput keys(env->rendering.input);
  MapManager* map = Map();
  ASSERT_FALSE(map->mapCanvassesGroup.empty());
  engine::audio::AudioListener* listener = map->audioListener.get();
  engine::ui::Image* mask = map->notActiveSceneMaskImage.get();
  ASSERT_TRUE(listener && mask);
  auto expectHud = [&](float alpha, bool rays, const char* when) {
    SCOPED_TRACE(when);
    for (auto& group : map->mapCanvassesGroup) {
      ASSERT_TRUE(group.get());
      EXPECT_EQ(group->alpha(), alpha);
      EXPECT_EQ(group->blocksRaycasts(), rays);
    }
  };
  Step();
  expectHud(1, true, "shown");
  keys.TapKey(engine::input::Key::Backspace);
  Step();
  expectHud(0, true, "hidden by the player");

  map->ShowMainMenu();
  ASSERT_TRUE(RunUntil(MenuOpen));
  Step();
  expectHud(0, false, "under the menu");
  EXPECT_FALSE(listener->enabled());
  EXPECT_EQ(mask->color(), (engine::Color{0, 0, 0, 1}));

  Resume();
  Step();
  expectHud(0, true, "back, still hidden");
  EXPECT_TRUE(listener->enabled());
  keys.TapKey(engine::input::Key::Backspace);
  Step();
  expectHud(1, true, "shown again");
}

// The mask moves toward clear by the frame's real time, so the location fades in whatever the clock does.
TEST_F(LocationControllerTest, TheMaskFadesInByRealTime) {
  struct Case {
    double frame;
    int frames;
    float timeScale;
    float alpha;
  };
  const Case cases[] = {
      {0.1, 3, 1, 0.729f},
      {0.25, 2, 1, 0.5625f},
      {0.25, 2, 0, 0.5625f},  // the clock stopped by the tournament results
      {1.5, 1, 1, 0},         // a long stall clears it, never past clear
  };
  engine::ui::Image* mask = Map()->notActiveSceneMaskImage.get();
  ASSERT_NE(mask, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.frame << " s at time scale " << c.timeScale);
    mask->SetColor({0.5f, 0, 0, 1});
    engine::Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) Step(c.frame);
    EXPECT_NEAR(mask->color().a, c.alpha, 1e-5f);
    EXPECT_NEAR(mask->color().r, 0.5f * c.alpha, 1e-5f);
    EXPECT_EQ(mask->color().g, 0.0f);
  }
  engine::Time::SetTimeScale(1);
}

// The reflection follows the graphics quality from the location's first frame, and a change made in the
// settings screen takes effect in the next frame although the screen is open on top.
TEST_F(SceneFlowTest, TheWaterReflectionFollowsTheGraphicsQuality) {
  const int sky = engine::LayerMask::GetMask({"SkyLayer"});
  const int skyAndReflected = engine::LayerMask::GetMask({"SkyLayer", "ReflectForWater"});
  ASSERT_NE(sky, skyAndReflected);
  struct Case {
    Quality quality;
    bool reflection;
    int mask;  // looked at only while the reflection is on
  };
  const Case cases[] = {
      {Quality::Low, false, 0},
      {Quality::High, true, skyAndReflected},
      {Quality::Medium, true, sky},
      {Quality::Ultra, true, skyAndReflected},
      {Quality::Low, false, 0},
  };
  auto expectWater = [&](const engine::render::WaterSurface& water, Quality quality) {
    SCOPED_TRACE(static_cast<int>(quality));
    for (const Case& c : cases) {
      if (c.quality != quality) continue;
      EXPECT_EQ(water.reflection, c.reflection);
      if (c.reflection) {
        EXPECT_EQ(water.reflectionMask, c.mask);
      }
      return;
    }
    ADD_FAILURE() << "no case for this quality";
  };
  ASSERT_TRUE(Scenes().LoadScene(kHome).IsValid());
  auto* water = env->engine->world().FindObjectOfType<engine::render::WaterSurface>();
  ASSERT_NE(water, nullptr);
  // Authored on for every layer but the water's own: what any quality sets differs from it.
  ASSERT_TRUE(water->reflection);
  ASSERT_NE(water->reflectionMask, skyAndReflected);
  Step();
  expectWater(*water, Profile()->graphicsQuality);

  ASSERT_TRUE(RunUntil(MenuOpen));
  for (const Case& c : cases) {
    Profile()->graphicsQuality = c.quality;
    Step();
    expectWater(*water, c.quality);
  }
  EXPECT_TRUE(MenuOpen());
}

TEST_F(LocationControllerTest, TheMenuButtonOpensTheMenuOrAsksToLeaveTheTutorial) {
  struct Case {
    const char* name;
    bool tutorial;
    bool sandbox;
    bool opensMenu;
  };
  const Case cases[] = {
      {"no tutorial", false, false, true},
      {"a tutorial that only offers itself", true, false, true},
      {"a tutorial's lesson", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TutorialProbe* tutorial = nullptr;
    if (c.tutorial) {
      tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialProbe>();
      tutorial->sandbox = c.sandbox;
    }
    Hub()->SetTutorialManager(tutorial);
    Hub()->currentMessageBox.reset();
    engine::Transform* gamePanel = MakeGamePanel();
    Map()->ShowMainMenu();
    RealSeconds(0.5);
    EXPECT_EQ(MenuOpen(), c.opensMenu);
    MessageBox* box = Hub()->currentMessageBox.get();
    if (c.opensMenu) {
      EXPECT_EQ(box, nullptr);
      Resume();
    } else {
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), GameManager::GetTranslateText("Tutorial/CLOSE_TUTORIAL"));
      EXPECT_EQ(box->yesButtonCode, "YES_EXIT_TUT_MENU");
      EXPECT_EQ(box->noButtonCode, "");
      EXPECT_EQ(box->transform()->parent(), gamePanel);
      EXPECT_TRUE(Playing()) << "the box asks first";
    }
    if (tutorial) engine::DestroyImmediate(tutorial->gameObject());
    if (gamePanel->gameObject()->GetComponent<GamePanelStandIn>()) engine::DestroyImmediate(gamePanel->gameObject());
  }
}

// ---------------------------------------------------------------------------------------------------------
// The menu

TEST_F(LocationControllerTest, TheMenuAsksForThePlayersMessagesAndOffersResumeOnlyWithALastLocation) {
  auto* server = engine::GameObject::Create("Server")->AddComponent<ServerProbe>();
  Hub()->SetServerLink(server);
  Map()->ShowMainMenu();
  ASSERT_TRUE(RunUntil(MenuOpen));
  // Asked once the menu's canvas takes the pop-ups, so that a prize notice shows on the menu.
  EXPECT_TRUE(RunUntil([&] { return server->messageAsks == 1; }));
  MainScene* menu = env->engine->world().FindObjectOfType<MainScene>();
  ASSERT_NE(menu, nullptr);

  for (const char* last : {"", kHome, ""}) {
    SCOPED_TRACE(std::string("last location \"") + last + "\"");
    Profile()->lastPlayingSceneName = last;
    menu->ResumeButtonController();
    EXPECT_EQ(menu->resumeGameButton->activeSelf(), *last != '\0');
  }

  ASSERT_FALSE(menu->GetSettingsContainer()->activeSelf());
  menu->SettingsButton();
  EXPECT_TRUE(menu->GetSettingsContainer()->activeInHierarchy());
  menu->ResumeGame();
  ASSERT_TRUE(RunUntil(Playing));
  EXPECT_EQ(server->messageAsks, 1);
}

// The menu names the place in the player's language: the country is data's "Poland", the player reads
// "Polska".
TEST_F(SceneFlowTest, TheMenuNamesTheCountryInThePlayersLanguage) {
  for (const char* language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    env.reset();
    env = std::make_unique<GameCoreEngine>(1, language);
    ArriveWithMenu();
    MainScene* menu = env->engine->world().FindObjectOfType<MainScene>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Hub()->currentCountry.name, "Poland");
    EXPECT_EQ(menu->countryNameText->text(), std::string(language) == "pl" ? "Polska" : "Poland");
  }
}

// ---------------------------------------------------------------------------------------------------------
// The authored scenes

// Every location of the world data has a scene whose controller names its country and index, with its ground
// drawn and collided by one object and its water at y = 0.
TEST_F(SceneFlowTest, EveryLocationOfTheWorldHasItsScene) {
  std::set<std::string> locationScenes;
  for (const auto& country : GameContent::Get().fishingCountries)
    for (size_t i = 0; i < country.locations.size(); ++i) {
      const std::string& scene = country.locations[i].locationSceneName;
      SCOPED_TRACE(scene);
      locationScenes.insert(scene);
      ASSERT_TRUE(Scenes().Exists(scene));
      ASSERT_TRUE(Scenes().LoadScene(scene).IsValid());
      Step();
      auto& world = env->engine->world();
      std::vector<MapManager*> maps;
      for (auto* m : world.FindObjectsOfType<MapManager>(true))
        if (m->gameObject()->scene() == Scenes().GetActiveScene().get()) maps.push_back(m);
      ASSERT_EQ(maps.size(), 1u);
      EXPECT_EQ(maps[0]->GetCountryName(), country.name);
      EXPECT_EQ(maps[0]->GetLocationIndex(), static_cast<int>(i));
      EXPECT_FALSE(maps[0]->mapCanvassesGroup.empty());
      EXPECT_NE(maps[0]->audioListener.get(), nullptr);
      EXPECT_NE(maps[0]->notActiveSceneMaskImage.get(), nullptr);

      auto colliders = world.FindObjectsOfType<engine::TerrainCollider>();
      ASSERT_EQ(colliders.size(), 1u);
      engine::GameObject* ground = colliders[0]->gameObject();
      EXPECT_NE(ground->GetComponent<engine::render::Terrain>(), nullptr);
      EXPECT_EQ(ground->layer(), engine::LayerMask::NameToLayer("Terrain"));
      ASSERT_TRUE(colliders[0]->terrainData());
      float groundY = ground->transform()->position().y + colliders[0]->terrainData()->origin.y;
      EXPECT_LT(groundY + colliders[0]->terrainData()->minHeight(), 0) << "a lake bed below the surface";
      EXPECT_GT(groundY + colliders[0]->terrainData()->maxHeight(), 0) << "a bank above it";

      auto waters = world.FindObjectsOfType<engine::Water>();
      ASSERT_EQ(waters.size(), 1u);
      EXPECT_EQ(waters[0]->gameObject()->layer(), engine::LayerMask::NameToLayer("Water"));
      EXPECT_TRUE(waters[0]->isTrigger());
      EXPECT_EQ(waters[0]->transform()->position().y, 0.0f);
      auto* surface = waters[0]->gameObject()->GetComponent<engine::render::WaterSurface>();
      ASSERT_NE(surface, nullptr);
    }
  // No scene outside the world data carries a location's controller.
  for (const std::string& name : Scenes().names()) {
    if (locationScenes.count(name)) continue;
    SCOPED_TRACE(name);
    ASSERT_TRUE(Scenes().LoadScene(name).IsValid());
    for (auto* m : env->engine->world().FindObjectsOfType<MapManager>(true))
      EXPECT_NE(m->gameObject()->scene(), Scenes().GetActiveScene().get());
  }
}

}  // namespace
}  // namespace gamecoretest
