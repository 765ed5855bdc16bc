#pragma once
// The settings screen's sign-in: a button for a player who is not signed in to Google Play Games, a label
// for one who is. Signing in here reads no cloud copy; the copy already in the cloud is kept under a backup
// name before the next full save writes over it.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/platform/SignIn.h"

namespace Ostrel::GooglePlay {

class GPGSLoginButtonSettings : public engine::Component {
 public:
  ENGINE_TYPE_NAME("GPGSLoginButtonSettings")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;

  engine::Ref<engine::GameObject> GPGSLoginButton;  // optional
  engine::Ref<engine::GameObject> ISloggedGPGSLabel;  // optional

  void LoginToGooglePlay();
  void ProcessAuthentication(engine::SignIn::Status result);

 private:
  void ShowSignedIn(bool signedIn);
};

}  // namespace Ostrel::GooglePlay
