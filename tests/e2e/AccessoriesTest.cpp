// The bank accessories played through the screen by the autoplay's scripted finger after the first catch:
// a rod pod and a keep net dragged out of the accessory window onto the bank, two bite alarms on the pod,
// two cast rods laid on it, groundbait shot over their floats with the slingshot, the alarm of the rod that
// gets a bite, that rod taken up, its fish landed and kept in the placed net, and the fish finder's screen.
#include <string>

#include "engine/core/World.h"
#include "game/fishing/Rod.h"
#include "game/fishing/accessories/FishNet.h"
#include "game/fishing/accessories/RodPod.h"
#include "game/fishing/accessories/Signalizer.h"
#include "game/fishing/fish/FishZoneGroundbait.h"
#include "tests/e2e/GameRun.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace e2e {
namespace {

TEST(AccessoriesThroughTheScreenTest, ASupportedRodsAlarmLeadsToAFishKeptInThePlacedNet) {
  platformtest::TempDir folder;
  GameRun run(folder.path.string());
  ASSERT_TRUE(run.started());
  Transcript transcript;
  app::Autoplay* autoplay = run.StartAutoplay(transcript);
  // The world is looked at as the finder shows its fish, before the autoplay goes on to other things.
  ASSERT_TRUE(run.RunUntil([&] {
    return autoplay->finished() || transcript.text().find("the finder's screen shows") != std::string::npos;
  }, 3600)) << transcript.text();
  ASSERT_FALSE(autoplay->finished()) << transcript.text();
  std::string lines = transcript.text();
  for (const char* step : {"the rod pod is dragged out of the window onto the bank",
                           "the keep net is dragged onto the water", "two bite alarms are dropped onto the pod",
                           "the put-down arrow lays the cast rod of set 1 on the pod's place 0",
                           "the put-down arrow lays the cast rod of set 3 on the pod's place 1",
                           "a ball of roach groundbait is dropped into the pouch", "a groundbait zone draws",
                           "its bite alarm lights up and sounds", "the take-up arrow puts the rod of place",
                           "the fish swims into the placed keep net"})
    EXPECT_NE(lines.find(step), std::string::npos) << "no line for: " << step << "\n" << lines;

  // What the world holds once it is through: the pod on the bank with its two alarms and the rod that was
  // not taken, a groundbait zone on the water, and the landed fish in the net's own item.
  auto pods = run.engine().world().FindObjectsOfType<RodPod>();
  ASSERT_EQ(pods.size(), 1u);
  RodPod* pod = pods.front();
  int rods = 0, alarms = 0;
  for (auto& rod : pod->GetRodsList()) rods += rod.get() != nullptr;
  for (auto& alarm : pod->GetSignalizersList()) alarms += alarm.get() != nullptr;
  EXPECT_EQ(rods, 1) << "one rod was taken up for its bite, the other still lies on the pod";
  EXPECT_EQ(alarms, 2);
  EXPECT_FALSE(run.engine().world().FindObjectsOfType<FishZoneGroundbait>().empty());
  auto nets = run.engine().world().FindObjectsOfType<FishNet>();
  ASSERT_EQ(nets.size(), 1u);
  auto net = nets.front()->GetPlayerItem();
  ASSERT_NE(net, nullptr);
  ASSERT_EQ(net->CatchFishList.size(), 1u) << "the fish from the alarm's rod is in the placed net";
  EXPECT_LT(net->condition, 1.0f) << "the fish wore the net";
  EXPECT_GT(net->condition, 0.99f);
  bool inInventory = false;
  for (auto& item : GameRun::Records()->GetAllPlayerItemsInEquipmentByType(StoreManager::ItemType::FishNet))
    inInventory = inInventory || item.get() == net.get();
  EXPECT_TRUE(inInventory) << "the net's fish are kept by the inventory's own item";

  ASSERT_TRUE(run.RunUntil([&] { return autoplay->finished(); }, 3600)) << transcript.text();
  EXPECT_EQ(autoplay->exitCode(), 0) << transcript.text();
}

}  // namespace
}  // namespace e2e
