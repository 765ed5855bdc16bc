#pragma once
// The advertising service: initialise, load and show interstitial and rewarded adverts, with their events.
// Every callback and event runs on the main thread, in the order the service raised them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Time.h"

namespace engine {

class MainThreadQueue;

struct AdvertError {
  int code = 0;
  std::string message;
};

struct AdvertReward {
  std::string type;
  double amount = 0;
};

struct AdvertValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};

// What an advert tells the game while and after it shows. Each is optional.
struct AdvertEvents {
  std::function<void()> opened;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void()> closed;
  std::function<void(const AdvertError&)> failedToShow;
  std::function<void(const AdvertValue&)> paid;
};

class Advert {
 public:
  enum class Kind { Interstitial = 0, Rewarded = 1 };
  virtual ~Advert() = default;
  virtual Kind kind() const = 0;
  virtual const std::string& unitId() const = 0;
  virtual std::string responseInfo() const = 0;
  // Loaded, not yet shown and not destroyed.
  virtual bool CanShow() const = 0;
  virtual void Destroy() = 0;
  AdvertEvents events;
};

class Adverts {
 public:
  using InitCallback = std::function<void()>;
  // Exactly one of the two is set.
  using LoadCallback = std::function<void(std::shared_ptr<Advert> advert, const AdvertError* error)>;
  using RewardCallback = std::function<void(const AdvertReward&)>;

  virtual ~Adverts() = default;
  virtual void Initialize(InitCallback done) = 0;
  virtual bool initialized() const = 0;
  virtual void Load(Advert::Kind kind, std::string_view unitId, LoadCallback done) = 0;
  // A rewarded advert pays through `onReward` once the player has watched it.
  virtual void Show(const std::shared_ptr<Advert>& advert, RewardCallback onReward = {}) = 0;
};

// The visible part of the desktop stand-in's advert: a full-screen panel with a countdown and a close
// button, drawn by the user interface. The panel calls DesktopAdverts::PressClose when its button is
// pressed, and PressAdvert when the advert itself is.
class AdvertPanelView {
 public:
  virtual ~AdvertPanelView() = default;
  virtual void Open(Advert::Kind kind, const std::string& unitId) = 0;
  // Whole seconds left, counted up (5, 4, ... 1, then 0 with the close button on).
  virtual void Countdown(int secondsLeft, bool closeAvailable) = 0;
  virtual void Close() = 0;
};

// Our desktop stand-in. Its "advert" runs a countdown on real time; when it ends the close button comes
// on and a rewarded advert pays. How each kind behaves is a script, so tests choose every outcome.
class DesktopAdverts final : public Adverts, public EngineSystem {
 public:
  Slot slot() const override { return Slot::Adverts; }
  struct Script {
    double initSeconds = 0;        // until initialisation completes
    double loadSeconds = 0;        // until a load answers
    bool loadFails = false;
    AdvertError loadError{3, "No fill."};
    bool showFails = false;
    AdvertError showError{1, "The advert could not be shown."};
    double showSeconds = 5;        // the countdown before the close button
    bool closeByItself = true;     // without a player the panel closes when the countdown ends
    AdvertReward reward{"Reward", 10};
    AdvertValue paidValue{1000, "USD"};
  };
  struct Showing {
    std::shared_ptr<Advert> advert;
    double secondsLeft = 0;
    bool closeAvailable = false;
  };

  DesktopAdverts(MainThreadQueue& queue, Clock& realClock);
  ~DesktopAdverts() override;

  void Initialize(InitCallback done) override;
  bool initialized() const override { return initialized_; }
  void Load(Advert::Kind kind, std::string_view unitId, LoadCallback done) override;
  void Show(const std::shared_ptr<Advert>& advert, RewardCallback onReward = {}) override;

  // Scripting and the panel.
  void SetScript(Advert::Kind kind, Script script) { scripts_[static_cast<int>(kind)] = std::move(script); }
  Script& script(Advert::Kind kind) { return scripts_[static_cast<int>(kind)]; }
  void AttachPanel(std::unique_ptr<AdvertPanelView> panel) { panel_ = std::move(panel); }
  // The advert on screen, or nothing.
  const Showing* showing() const { return showing_.advert ? &showing_ : nullptr; }
  // The close button: false (and nothing happens) while the countdown runs or nothing shows.
  bool PressClose();
  bool PressAdvert();

  // Advances timers and the countdown to the real time `now`; the engine calls it every frame.
  void Tick(double now);
  void PollInput() override;

 private:
  class StandInAdvert;
  struct Timer {
    double due;
    std::function<void()> fire;
  };
  void After(double seconds, std::function<void()> fire);
  void Deliver(std::function<void()> call);
  void CloseShowing();

  MainThreadQueue& queue_;
  Clock& clock_;
  Script scripts_[2];
  std::vector<Timer> timers_;
  std::unique_ptr<AdvertPanelView> panel_;
  Showing showing_;
  RewardCallback pendingReward_;
  double lastTick_ = 0;
  bool initialized_ = false;
  bool initializing_ = false;
  int lastCountdown_ = -1;
  uint64_t responseCount_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
