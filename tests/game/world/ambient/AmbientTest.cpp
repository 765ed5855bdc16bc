// The home location as a player finds it, with the start scene's long-lived managers: the menu music and
// the location's nature sound around the menu, the VIP gate, predators striking at the surface and the
// splashes they leave, and the wading splash at the angler's legs.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/WaterSplash.h"
#include "game/fishing/PlayerManager.h"
#include "game/world/ambient/BackgroundMusicManager.h"
#include "game/world/ambient/FishAttackController.h"
#include "game/world/ambient/PlaySound.h"
#include "game/world/ambient/PlayerSplashWater.h"
#include "game/world/ambient/VipGate.h"
#include "tests/game/core/GameCoreFixture.h"

namespace gamecoretest {
namespace {

constexpr double kFrame = 1.0 / 60;

class AmbientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::physics::Install(*env.engine);
    ASSERT_NE(GameCoreEngine::Make("World/Ambient/BackgroundMusic"), nullptr);
    ASSERT_TRUE(env.engine->scenes().LoadScene("HomeLocationScene").IsValid());
    // The hub opens the menu on top of the first location.
    ASSERT_TRUE(RunUntil([] { return MenuOpen(); }));
    hub = GameManager::Instance();
    profile = PlayerDataManager::instance()->GetPlayerData();
    music = BackgroundMusicManager::Instance();
    ASSERT_NE(music, nullptr);
    nature = env.engine->world().FindObjectOfType<PlaySound>();
    ASSERT_NE(nature, nullptr);
  }
  static bool MenuOpen() {
    GameManager* h = GameManager::Instance();
    return h && h->IsScreenOpen() && !h->IsSceneOperationUnderWay();
  }
  bool RunUntil(const std::function<bool()>& done, double limit = 10) {
    for (double t = 0; t < limit; t += kFrame) {
      if (done()) return true;
      env.Step(kFrame);
    }
    return done();
  }
  void Seconds(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) env.Step(kFrame);
  }
  template <class T>
  std::vector<T*> All() {
    return env.engine->world().FindObjectsOfType<T>();
  }

  GameCoreEngine env;
  GameManager* hub = nullptr;
  std::shared_ptr<PlayerData> profile;
  BackgroundMusicManager* music = nullptr;
  PlaySound* nature = nullptr;
};

// The music plays only while a screen is open, fading in and out within a second; the location's own sound
// pauses meanwhile.
TEST_F(AmbientTest, TheMenuFadesTheMusicInAndStopsTheAmbientSound) {
  auto* source = music->audioSource.get();
  ASSERT_NE(source, nullptr);
  profile->musicVolume = 0.4f;
  Seconds(1.05);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume(), 0.4f);
  EXPECT_FALSE(nature->audioSource->isPlaying());
  // The music follows its setting.
  profile->musicVolume = 0;
  Seconds(0.5);
  EXPECT_EQ(source->volume(), 0);

  profile->musicVolume = 0.4f;
  Seconds(1);
  hub->UnloadAddectiveScene();
  ASSERT_TRUE(RunUntil([&] { return !hub->IsScreenOpen() && !hub->IsSceneOperationUnderWay(); }));
  EXPECT_TRUE(nature->audioSource->isPlaying()) << "the ambient sound starts again";
  Seconds(0.2);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_LT(source->volume(), 0.4f);
  Seconds(0.5);
  EXPECT_EQ(source->volume(), 0);
  EXPECT_FALSE(source->isPlaying());
  // A second music manager (another start) goes at once.
  engine::Ref<engine::GameObject> again = GameCoreEngine::Make("World/Ambient/BackgroundMusic");
  env.Step();
  EXPECT_EQ(BackgroundMusicManager::Instance(), music);
  EXPECT_FALSE(again.get());
}

TEST_F(AmbientTest, TheVipGateStandsOpenForAVipAccountOnly) {
  auto gates = All<VipGate>();
  ASSERT_EQ(gates.size(), 1u);
  engine::anim::Animator* animator = gates[0]->animator.get();
  ASSERT_NE(animator, nullptr);
  hub->UnloadAddectiveScene();
  ASSERT_TRUE(RunUntil([&] { return !hub->IsScreenOpen(); }));
  for (bool vip : {true, false, true}) {
    profile->isVipAccount = vip;
    Seconds(2);
    EXPECT_EQ(animator->GetBool("isOpen"), vip);
    float leaf = gates[0]->transform()->Find("Leaf")->localEulerAngles().y;
    if (vip) EXPECT_NEAR(std::fmod(leaf + 360, 360), 275, 1) << "swung open";
    else EXPECT_NEAR(std::fmod(leaf + 360, 360), 0, 1) << "closed";
  }
}

TEST_F(AmbientTest, PredatorsStrikeOnlyOverDeepWaterAndTheirTracesGo) {
  hub->UnloadAddectiveScene();
  ASSERT_TRUE(RunUntil([&] { return !hub->IsScreenOpen(); }));
  auto controllers = All<FishAttackController>();
  ASSERT_EQ(controllers.size(), 1u);
  FishAttackController* attacks = controllers[0];
  // The scene's own attacks would mix in; only the test's are wanted.
  attacks->SetEnabled(false);
  for (auto* fx : All<FishAttackFx>()) engine::DestroyImmediate(fx->gameObject());

  const engine::Vector3 camera{0, 2, -40};
  EXPECT_EQ(attacks->GenerateFishAttackAt({0, 0, -70}, camera), nullptr) << "over the bank";
  EXPECT_EQ(attacks->GenerateFishAttackAt({0, 0, -47}, camera), nullptr) << "over the shallows";
  for (auto [drawn, point, type] : {std::tuple{3, engine::Vector3{0, 0, -28}, 2}, {3, {0, 0, 0}, 3}, {1, {10, 0, 5}, 1}})
    EXPECT_EQ(FishAttackController::AttackTypeFor(point, camera, drawn), type);

  engine::Ref<FishAttackFx> fx = attacks->GenerateFishAttackAt({0, 0, 0}, camera);
  ASSERT_TRUE(fx.get());
  EXPECT_GE(fx->attackType(), 1);
  EXPECT_LE(fx->attackType(), 3);
  EXPECT_EQ(fx->animator->GetInteger("AttackType"), fx->attackType());
  int shown = 0;
  for (auto& look : fx->fishAttackSpecies) shown += look->activeSelf();
  EXPECT_EQ(shown, 1) << "one predator";
  // Its animation throws up splashes and ends it; the splashes go after their own lifetime.
  Seconds(1.5);
  auto splashes = All<WaterSplash>();
  EXPECT_GE(splashes.size(), 2u);
  ASSERT_TRUE(RunUntil([&] { return !fx.get(); }, 3));
  Seconds(3.1);
  EXPECT_TRUE(All<WaterSplash>().empty());

  // An attack whose animation never gets to its end goes after its lifetime.
  engine::Ref<FishAttackFx> stuck = attacks->GenerateFishAttackAt({0, 0, 0}, camera);
  ASSERT_TRUE(stuck.get());
  stuck->animator->SetEnabled(false);
  Seconds(stuck->lifetime - 0.2);
  EXPECT_TRUE(stuck.get());
  Seconds(0.3);
  EXPECT_FALSE(stuck.get());
}

TEST_F(AmbientTest, TheWadingSplashFollowsTheAnglersLegsInAndOutOfTheWater) {
  auto splashes = All<PlayerSplashWater>();
  ASSERT_EQ(splashes.size(), 1u);
  PlayerSplashWater* wading = splashes[0];
  auto* angler = env.engine->world().FindObjectOfType<Ostrel::player::PlayerManager>();
  ASSERT_NE(angler, nullptr);
  EXPECT_EQ(wading->transform()->parent(), angler->transform()) << "at the angler's legs";
  hub->UnloadAddectiveScene();
  ASSERT_TRUE(RunUntil([&] { return !hub->IsScreenOpen(); }));
  // Moved by hand over open water: above it, into it, out again.
  wading->transform()->SetParent(nullptr, true);
  wading->transform()->SetPosition({0, 1, 0});
  Seconds(0.1);
  for (auto& p : wading->particles) EXPECT_FALSE(p->isPlaying());
  wading->transform()->SetPosition({0, -0.1f, 0});
  Seconds(0.3);
  for (auto& p : wading->particles) EXPECT_TRUE(p->isPlaying());
  EXPECT_NEAR(wading->contentParticles->position().y, 0, 1e-4f) << "on the surface";
  // Wading sounds come at most every half second while the splash shows: four in two seconds.
  int played = 0;
  for (int i = 0; i < 120; ++i) {
    float before = wading->playSoundDelay;
    env.Step(kFrame);
    if (wading->playSoundDelay > before) ++played;
  }
  EXPECT_GE(played, 3);
  EXPECT_LE(played, 4);
  wading->transform()->SetPosition({0, 1, 0});
  Seconds(0.1);
  for (auto& p : wading->particles) EXPECT_FALSE(p->isEmitting());
  EXPECT_EQ(wading->playSoundDelay, 0);
}

}  // namespace
}  // namespace gamecoretest
