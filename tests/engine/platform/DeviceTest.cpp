#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace {

using engine::Device;
using engine::HeadlessDeviceBackend;

struct DeviceTest : ::testing::Test {
  void SetUp() override { engine::Log::SetQuiet(true); }
  std::unique_ptr<Device> Make(const std::string& idFile) {
    auto backend = std::make_unique<HeadlessDeviceBackend>();
    headless = backend.get();
    Device::Options o;
    o.idFile = idFile;
    o.applicationVersion = "1.2.3";
    o.wallClock = &wall;
    o.realClock = &real;
    return std::make_unique<Device>(std::move(o), std::move(backend));
  }
  platformtest::TempDir dir;
  engine::ManualClock real;
  engine::ManualWallClock wall{1718101234.75};
  HeadlessDeviceBackend* headless = nullptr;
};

TEST_F(DeviceTest, TheUniqueIdIsMadeOnceAndKept) {
  std::string first = Make(dir / "data/device-id")->uniqueId();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(Make(dir / "data/device-id")->uniqueId(), first);
  EXPECT_NE(Make(dir / "other/device-id")->uniqueId(), first);
  // A damaged file gives a new id, which is then kept.
  platformtest::WriteFile(dir / "data/device-id", "short\n");
  std::string remade = Make(dir / "data/device-id")->uniqueId();
  EXPECT_EQ(remade.size(), 32u);
  EXPECT_NE(remade, first);
  EXPECT_EQ(Make(dir / "data/device-id")->uniqueId(), remade);
}

// Something in the id's place that is not a file: the game runs with an id of its own for this run and
// leaves the thing in the way as it is.
TEST_F(DeviceTest, AnIdPathThatIsNotAFileGivesAnIdForThisRunOnly) {
  std::filesystem::create_directories(dir / "folder/device-id");
  platformtest::WriteFile(dir / "folder/device-id/keep", "x");
  for (const std::string& path : {dir / "folder/device-id", std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    std::string first = Make(path)->uniqueId();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(Make(path)->uniqueId(), first) << "nothing was kept";
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder/device-id"));
  EXPECT_EQ(platformtest::ReadFile(dir / "folder/device-id/keep"), "x");
}

TEST_F(DeviceTest, DescribesItselfAndTellsTheTime) {
  auto device = Make(dir / "device-id");
  EXPECT_EQ(device->model(), "Headless");
  EXPECT_EQ(device->applicationVersion(), "1.2.3");
  EXPECT_EQ(device->UtcNowSeconds(), 1718101234);
  wall.Set(-0.5);
  EXPECT_EQ(device->UtcNowSeconds(), -1);
}

TEST_F(DeviceTest, VibrationIsAtMostOncePer100Milliseconds) {
  auto device = Make(dir / "device-id");
  // Every frame of a bite asks for one; the device gets one per 100 ms at the most.
  for (int frame = 0; frame < 60; ++frame) {
    device->Vibrate();
    real.Advance(1.0 / 64);
  }
  // 60 frames of 1/64 s: one at the first frame, then one every seventh (the first past 100 ms).
  EXPECT_EQ(headless->vibrations, 9);
  real.Advance(0.25);
  device->Vibrate();
  EXPECT_EQ(headless->vibrations, 10);
  real.Advance(0.0625);
  device->Vibrate();
  EXPECT_EQ(headless->vibrations, 10);
  real.Advance(0.0625);
  device->Vibrate();
  EXPECT_EQ(headless->vibrations, 11);
}

TEST_F(DeviceTest, OnlyHttpAndHttpsLinksAreOpened) {
  auto device = Make(dir / "device-id");
  const char* accepted[] = {"https://example.com/privacy", "HTTP://example.com", "http://127.0.0.1:8080/a?b=c#d"};
  const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "https:example.com",
                           "https:///path", "https://exa mple.com", "https://a\nb", "", "mailto:a@example.com",
                           "--help", "xdg-open", "https://"};
  for (const char* url : accepted) EXPECT_TRUE(device->OpenUrl(url)) << url;
  for (const char* url : refused) EXPECT_FALSE(device->OpenUrl(url)) << url;
  ASSERT_EQ(headless->openedUrls.size(), 3u);
  EXPECT_EQ(headless->openedUrls[0], accepted[0]);
}

TEST_F(DeviceTest, KeepingTheScreenAwakeReachesTheBackend) {
  auto device = Make(dir / "device-id");
  device->SetKeepScreenAwake(true);
  EXPECT_TRUE(headless->screenKeptAwake);
  device->SetKeepScreenAwake(false);
  EXPECT_FALSE(device->keepScreenAwake());
  EXPECT_FALSE(headless->screenKeptAwake);
}

}  // namespace
