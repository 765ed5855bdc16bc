#pragma once
// Signing in to the platform's games service. Results arrive later, on the main thread.
#include <functional>
#include <string>

namespace engine {

class MainThreadQueue;

class SignIn {
 public:
  enum class Status { Success = 0, InternalError = 1, Canceled = 2 };
  using Callback = std::function<void(Status)>;

  virtual ~SignIn() = default;
  // Makes the games service the one in use; asking to authenticate comes after.
  virtual void Activate() = 0;
  virtual void Authenticate(Callback done) = 0;
  virtual bool isAuthenticated() const = 0;
  // Empty while not signed in.
  virtual std::string playerId() const = 0;
  virtual std::string displayName() const = 0;
};

// Our desktop stand-in: the answer is a setting (success, cancelled or an internal error), scriptable by
// tests, and the player is the one the settings name.
class DesktopSignIn final : public SignIn {
 public:
  struct Settings {
    Status outcome = Status::Success;
    std::string playerId = "desktop-player";
    std::string displayName = "Desktop Player";
  };
  DesktopSignIn(Settings settings, MainThreadQueue& queue);

  void Activate() override { activated_ = true; }
  void Authenticate(Callback done) override;
  bool isAuthenticated() const override { return authenticated_; }
  std::string playerId() const override { return authenticated_ ? settings_.playerId : ""; }
  std::string displayName() const override { return authenticated_ ? settings_.displayName : ""; }

  void SetOutcome(Status outcome) { settings_.outcome = outcome; }
  // Tests: as if the player signed out of the service.
  void SignOut() { authenticated_ = false; }
  bool activated() const { return activated_; }

 private:
  Settings settings_;
  MainThreadQueue& queue_;
  bool activated_ = false;
  bool authenticated_ = false;
};

}  // namespace engine
