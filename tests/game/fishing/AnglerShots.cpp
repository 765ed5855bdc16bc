// angler_shots: pictures of the angler at Willow Pond for looking at the rig as a player sees it. Run it
// with a display: xvfb-run -a -s "-screen 0 1280x720x24" build/tests/game/fishing/angler_shots DIR
// It writes DIR/angler-walk-game.png and DIR/angler-game.png (the angler carrying the first set's float rod
// to the water and standing there, through the game's own camera), DIR/angler.png (the same from the front),
// DIR/reel.png (the reel close up), DIR/float.png (the float on the water close up) and
// DIR/angler-fishing.png (the angler fishing, the left hand on the reel). It is a tool, not a test.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Components.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Services.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerDataManager.h"
#include "game/fishing/Bait.h"
#include "game/fishing/Float.h"
#include "game/fishing/FishingRope.h"
#include "game/fishing/PlayerManager.h"
#include "game/fishing/Reel.h"
#include "game/fishing/Rod.h"

namespace {

using engine::Vector3;
constexpr double kStep = 1.0 / 60.0;

bool RunUntil(engine::Engine& eng, const std::function<bool()>& done, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
    if (done()) return true;
    eng.Step(kStep);
  }
  return done();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: angler_shots DIR\n", stderr);
    return 2;
  }
  std::string dir = argv[1];
  std::filesystem::create_directories(dir);
  std::string data = (std::filesystem::temp_directory_path() / "angler-shots-data").string();
  std::filesystem::remove_all(data);

  engine::Log::SetQuiet(true);
  app::RegisterAllComponents();
  engine::ManualClock clock;
  engine::EngineConfig config;
  config.dataDir = FISHING_DATA_DIR;
  config.seed = 1;
  config.clock = &clock;
  engine::Engine eng(config);
  engine::platform::PlatformConfig platform;
  platform.backend = engine::platform::PlatformConfig::Backend::Headless;
  platform.userDataDir = data;
  engine::platform::InstallServices(eng, platform);
  engine::render::ServiceOptions services;
  services.contentDir = FISHING_DATA_DIR;
  services.quality = 3;
  services.sound = false;
  services.window = {"angler shots", 1280, 720, false, false, true};
  engine::render::Services installed;
  std::string error;
  if (!engine::render::InstallWindowServices(eng, services, installed, error)) {
    std::fprintf(stderr, "angler_shots: no window (%s); run it under xvfb-run\n", error.c_str());
    return 1;
  }
  app::InstallGameModules(eng);
  if (!eng.scenes().LoadScene("HomeLocationScene").IsValid()) return 1;
  // The hub opens the menu on its first start; close it.
  if (!RunUntil(eng, [] { GameManager* h = GameManager::Instance(); return h && h->IsScreenOpen(); }, 20)) return 1;
  GameManager::Instance()->UnloadAddectiveScene();
  if (!RunUntil(eng, [] { return engine::Time::timeScale() == 1.0f && !GameManager::Instance()->IsScreenOpen(); }, 20))
    return 1;
  auto* angler = engine::FindObjectOfType<Ostrel::player::PlayerManager>();
  if (!angler) return 1;
  engine::render::Camera* camera = engine::render::Camera::main();
  if (!camera) return 1;
  engine::Transform* eye = camera->transform();
  int failures = 0;
  // A picture from wherever the camera is.
  auto picture = [&](const std::string& name) {
    bool ok = false;
    std::string path = dir + "/" + name + ".png";
    installed.renderer->RequestScreenshot(path, [&ok](bool written) { ok = written; });
    eng.Step(kStep);
    std::printf("angler_shots: %s %s\n", path.c_str(), ok ? "written" : "NOT written");
    failures += ok ? 0 : 1;
  };
  // The first set's rod taken up, then carried down to the water, seen by the game's own camera on the way
  // and once he stands.
  angler->currentSelectedSet = Ostrel::player::PlayerManager::PlayerFishingSets::FishingSet_1;
  if (!RunUntil(eng, [&] { Rod* r = angler->assignRod.get(); return r && r->assignFloat.get() && r->assignBait.get(); }, 5))
    return 1;
  RunUntil(eng, [] { return false; }, 1.0);
  angler->SetMoveValue({0, 1});
  RunUntil(eng, [&] { return !angler->CanWalk(); }, 0.6);
  picture("angler-walk-game");
  RunUntil(eng, [&] { return !angler->CanWalk(); }, 1.2);
  angler->SetMoveValue({0, 0});
  RunUntil(eng, [] { return false; }, 1.5);
  picture("angler-game");
  auto shoot = [&](const std::string& name, Vector3 from, Vector3 at, float fov) {
    camera->fieldOfView = fov;
    camera->nearClipPlane = 0.02f;
    eye->SetPosition(from);
    eye->LookAt(at);
    picture(name);
  };
  engine::Transform* body = angler->transform();
  Vector3 f = body->forward(), r = body->right(), up{0, 1, 0};
  Rod* rod = angler->assignRod.get();
  // The angler on the bank from the front and to his right, the rod held out over the water.
  Vector3 chest = body->position() + up * 1.2f;
  shoot("angler", chest + f * 3.6f + r * 2.6f + up * 0.2f, chest + f * 0.6f + up * 0.2f, 50);

  // The reel close up while the rod is held idle, seen from the angler's left and a little below, the line
  // leaving the spool.
  Reel* reel = rod->assignReel.get();
  Vector3 reelAt = reel->transform()->position() + reel->transform()->up() * -0.06f;
  shoot("reel", reelAt - r * 0.32f + f * 0.18f + up * 0.05f, reelAt, 40);

  // The line's end on the water seven metres out, as a cast leaves it; a few seconds to settle.
  FishingRope* rope = rod->currentRope.get();
  Vector3 out = body->position() + f * 7.0f;
  rope->GetContainerJoint(0)->SetMaxDistance(8.5f);
  rope->SetContainersPosition({out.x, 0.3f, out.z});
  RunUntil(eng, [] { return false; }, 3.0);
  Float* flt = rod->assignFloat.get();
  Vector3 at = flt->transform()->position();
  Vector3 side = (r * 0.8f - f * 1.0f).Normalized();
  shoot("float", Vector3{at.x, 0.35f, at.z} + side * 1.6f, Vector3{at.x, 0.12f, at.z}, 40);

  // Fishing: the line in the water, the rod up, the left hand on the reel (the fishing controller's mode
  // once a cast has settled).
  angler->playerFishingManager->fishingMode = Ostrel::player::PlayerFishingManager::FishingMode::Fishing;
  RunUntil(eng, [] { return false; }, 2.5);
  chest = body->position() + up * 1.2f;
  shoot("angler-fishing", chest + f * 3.4f + r * 2.8f + up * 0.3f, chest + f * 1.0f + up * 0.4f, 55);

  eng.RequestQuit();
  std::filesystem::remove_all(data);
  return failures == 0 ? 0 : 1;
}
