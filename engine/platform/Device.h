#pragma once
// The device: its unique id (made once and kept), model, the application's version, vibration, keeping the
// screen awake, opening links, and the calendar time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/platform/DateTime.h"

namespace engine {

// What touches the machine. The desktop backend is the real one; the headless one keeps the same state.
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual std::string Model() = 0;
  virtual void Vibrate() = 0;
  virtual void SetKeepScreenAwake(bool awake) = 0;
  // Hands a checked http or https link to the system's browser.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Once a frame: lets a wish reach a window that was made after it.
  virtual void Refresh() {}
};

class HeadlessDeviceBackend final : public DeviceBackend {
 public:
  std::string Model() override { return "Headless"; }
  void Vibrate() override { ++vibrations; }
  void SetKeepScreenAwake(bool awake) override { screenKeptAwake = awake; }
  bool OpenUrl(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }
  int vibrations = 0;
  bool screenKeptAwake = false;
  std::vector<std::string> openedUrls;
};

// A desktop computer: the model from the firmware, no vibration motor, the screen saver held off through
// the window system, links opened with xdg-open.
std::unique_ptr<DeviceBackend> MakeDesktopDeviceBackend();

class Device final : public EngineSystem {
 public:
  Slot slot() const override { return Slot::Device; }
  static constexpr double kVibrationGapSeconds = 0.1;

  struct Options {
    std::string idFile;               // where the unique id is kept
    std::string applicationVersion;
    WallClock* wallClock = nullptr;   // calendar time; the system's when not given
    Clock* realClock = nullptr;       // paces vibration; a steady clock when not given
  };
  Device(Options options, std::unique_ptr<DeviceBackend> backend);

  const std::string& uniqueId() const { return uniqueId_; }
  const std::string& model() const { return model_; }
  const std::string& applicationVersion() const { return version_; }

  // At most one vibration per 100 ms of real time; calls in between are merged into the one before.
  void Vibrate();
  void SetKeepScreenAwake(bool awake);
  bool keepScreenAwake() const { return keepAwake_; }
  // Only http and https links, without spaces or control characters, are opened; others are refused and
  // logged.
  bool OpenUrl(std::string_view url);
  static bool IsOpenableUrl(std::string_view url);

  // Whole seconds since 1970-01-01 00:00 UTC.
  int64_t UtcNowSeconds() const;
  double UtcNow() const;

  DeviceBackend& backend() { return *backend_; }
  WallClock& wallClock() { return *wallClock_; }

  void EndFrame() override { backend_->Refresh(); }

 private:
  void LoadOrMakeId(const std::string& idFile);

  std::unique_ptr<DeviceBackend> backend_;
  std::unique_ptr<WallClock> ownWallClock_;
  std::unique_ptr<Clock> ownRealClock_;
  WallClock* wallClock_;
  Clock* realClock_;
  std::string uniqueId_;
  std::string model_;
  std::string version_;
  bool keepAwake_ = false;
  double lastVibration_ = -1e300;
};

}  // namespace engine
