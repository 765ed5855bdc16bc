/*
 * Imitates an advertising service on the desktop, with delays, failures and rewards taken from a
 * script per advert kind. Initialising and loading set timers, and showing starts a countdown;
 * both move forward only in Tick, which PollInput calls with the clock's time. Results reach the
 * caller through the main thread queue instead of by direct call. Initialize has to finish before
 * Load can succeed, and one advert can show at a time.
 */
#include "engine/platform/Adverts.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/MainThreadQueue.h"

namespace engine {

// An advert can be shown once. Both flags only ever go from false to true, so a used or destroyed
// advert never becomes showable again.
class DesktopAdverts::StandInAdvert final : public Advert {
 public:
  StandInAdvert(Kind kind, std::string unitId, std::string response)
      : kind_(kind), unitId_(std::move(unitId)), response_(std::move(response)) {}
  Kind kind() const override { return kind_; }
  const std::string& unitId() const override { return unitId_; }
  std::string responseInfo() const override { return response_; }
  bool CanShow() const override { return !used_ && !destroyed_; }
  void Destroy() override { destroyed_ = true; }
  bool destroyed() const { return destroyed_; }
  void MarkUsed() { used_ = true; }

 private:
  Kind kind_;
  std::string unitId_;
  std::string response_;
  bool used_ = false;
  bool destroyed_ = false;
};

DesktopAdverts::DesktopAdverts(MainThreadQueue& queue, Clock& realClock)
    : queue_(queue), clock_(realClock), lastTick_(realClock.Seconds()) {
  scripts_[static_cast<int>(Advert::Kind::Rewarded)].reward = {"Reward", 25};
}

// Queued calls share this flag and may outlive the service; clearing it turns them into no-ops.
DesktopAdverts::~DesktopAdverts() { *alive_ = false; }

void DesktopAdverts::Deliver(std::function<void()> call) {
  // Results queued while the service lives are dropped once it is gone.
  queue_.Post([alive = alive_, call = std::move(call)] {
    if (*alive) call();
  });
}

void DesktopAdverts::After(double seconds, std::function<void()> fire) {
  // Delays count from the last tick, not from the clock's present time, and negative ones become
  // zero. After a tick at 10, a delay of 2 falls due at 12.
  timers_.push_back({lastTick_ + std::max(0.0, seconds), std::move(fire)});
}

void DesktopAdverts::Initialize(InitCallback done) {
  if (initialized_ || initializing_) {
    Deliver([done = std::move(done)] {
      if (done) done();
    });
    return;
  }
  initializing_ = true;
  // One delay serves the whole service, and it is read from the interstitial script.
  After(script(Advert::Kind::Interstitial).initSeconds, [this, done = std::move(done)]() mutable {
    initialized_ = true;
    initializing_ = false;
    Deliver([done = std::move(done)] {
      if (done) done();
    });
  });
}

void DesktopAdverts::Load(Advert::Kind kind, std::string_view unitId, LoadCallback done) {
  // Takes done by reference and moves it out, so it may be called only once and before Load
  // returns.
  auto fail = [this, &done](AdvertError error) {
    Deliver([done = std::move(done), error = std::move(error)] {
      if (done) done(nullptr, &error);
    });
  };
  if (!initialized_) return fail({0, "The advertising service is not initialised."});
  if (unitId.empty()) return fail({1, "No advert unit id is set."});
  const Script& s = script(kind);
  std::string unit(unitId);
  After(s.loadSeconds, [this, kind, unit, done = std::move(done)]() mutable {
    // The script is read again when the timer fires, so a change made during the wait still
    // decides whether the load fails.
    const Script& now = script(kind);
    if (now.loadFails) {
      AdvertError error = now.loadError;
      Deliver([done = std::move(done), error] {
        if (done) done(nullptr, &error);
      });
      return;
    }
    auto advert = std::make_shared<StandInAdvert>(kind, unit, "desktop stand-in response " + std::to_string(++responseCount_));
    Deliver([done = std::move(done), advert] {
      if (done) done(advert, nullptr);
    });
  });
}

// Refusing because another advert is showing leaves this one usable for later. A scripted failure
// comes after MarkUsed and so spends it.
void DesktopAdverts::Show(const std::shared_ptr<Advert>& advert, RewardCallback onReward) {
  auto* ours = dynamic_cast<StandInAdvert*>(advert.get());
  if (!ours) {
    Log::Error("adverts: asked to show an advert this service did not load");
    return;
  }
  auto failed = [this, advert](AdvertError error) {
    Deliver([advert, error] {
      if (advert->events.failedToShow) advert->events.failedToShow(error);
    });
  };
  if (!ours->CanShow()) return failed({2, "The advert was already shown or destroyed."});
  if (showing_.advert) return failed({3, "Another advert is showing."});
  const Script& s = script(advert->kind());
  ours->MarkUsed();
  if (s.showFails) return failed(s.showError);
  showing_ = {advert, s.showSeconds, false};
  pendingReward_ = std::move(onReward);
  // No real countdown value is negative, so the first tick is sure to update the panel.
  lastCountdown_ = -1;
  if (panel_) panel_->Open(advert->kind(), advert->unitId());
  Deliver([advert] {
    if (advert->events.opened) advert->events.opened();
    if (advert->events.impression) advert->events.impression();
  });
  // Updates the panel at once without using up any time, as the delta is zero. It comes after the
  // opened event is posted, so an advert with no show time still queues opened before its reward
  // and closing.
  Tick(lastTick_);
}

bool DesktopAdverts::PressClose() {
  if (!showing_.advert || !showing_.closeAvailable) return false;
  CloseShowing();
  return true;
}

// A click is only reported; the countdown and the advert carry on.
bool DesktopAdverts::PressAdvert() {
  if (!showing_.advert) return false;
  auto advert = showing_.advert;
  Deliver([advert] {
    if (advert->events.clicked) advert->events.clicked();
  });
  return true;
}

// The state is cleared before the closed event is posted, so a handler for it can already show the
// next advert. A reward not yet earned is dropped.
void DesktopAdverts::CloseShowing() {
  auto advert = std::move(showing_.advert);
  showing_ = {};
  pendingReward_ = {};
  if (panel_) panel_->Close();
  Deliver([advert] {
    if (advert->events.closed) advert->events.closed();
  });
}

void DesktopAdverts::Tick(double now) {
  // A clock that steps back gives a delta of 0, and lastTick_ never decreases.
  double delta = std::max(0.0, now - lastTick_);
  lastTick_ = std::max(lastTick_, now);

  // Timers that are due, in the order they were set; a timer may set new ones.
  std::vector<Timer> due;
  // Due timers are moved out before any of them fires, because firing may add to timers_ and
  // invalidate the iterator. A timer added that way waits for a later tick, even with no delay.
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->due <= lastTick_) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  for (Timer& t : due) t.fire();

  if (!showing_.advert) return;
  if (!showing_.closeAvailable) {
    showing_.secondsLeft = std::max(0.0, showing_.secondsLeft - delta);
    if (showing_.secondsLeft <= 0) {
      // Setting this flag also ensures the reward is posted once, as the block is skipped from
      // then on.
      showing_.closeAvailable = true;
      auto advert = showing_.advert;
      if (advert->kind() == Advert::Kind::Rewarded) {
        const Script& s = script(Advert::Kind::Rewarded);
        AdvertReward reward = s.reward;
        AdvertValue value = s.paidValue;
        Deliver([advert, reward, value, onReward = std::move(pendingReward_)] {
          if (advert->events.paid) advert->events.paid(value);
          if (onReward) onReward(reward);
        });
      }
    }
  }
  // Rounds up, so 4.2 seconds left shows as 5 and 0 appears only when closing is allowed. The
  // panel is told only when the number changes.
  int shown = static_cast<int>(std::ceil(showing_.secondsLeft));
  if (panel_ && shown != lastCountdown_) panel_->Countdown(shown, showing_.closeAvailable);
  lastCountdown_ = shown;
  if (showing_.closeAvailable && script(showing_.advert->kind()).closeByItself) CloseShowing();
}

void DesktopAdverts::PollInput() { Tick(clock_.Seconds()); }

}  // namespace engine
