#pragma once
// Deployment settings: the game server's address, the advert unit ids and the links the game opens. They
// come from config/deployment.json; an environment variable overrides the file, and a command-line flag
// overrides both. None of them is a secret, and no secret belongs in that file.
//
//   setting              file member            environment variable
//   server address       "serverAddress"        FISHING_SERVER_ADDRESS
//   interstitial unit    "interstitialUnitId"   FISHING_INTERSTITIAL_UNIT_ID
//   rewarded unit        "rewardedUnitId"       FISHING_REWARDED_UNIT_ID
//   privacy policy       "privacyPolicyUrl"     FISHING_PRIVACY_POLICY_URL
//   social page          "socialPageUrl"        FISHING_SOCIAL_PAGE_URL
//   store listing        "storeListingUrl"      FISHING_STORE_LISTING_URL
//   server reconnection  "serverReconnection"   FISHING_SERVER_RECONNECTION ("1" or "0")
//   server certificate   "serverCertificateFile" FISHING_SERVER_CERTIFICATE
//
// The server's certificate file names certificates trusted on top of the system's (a self-signed test
// server's); a relative path is taken from the deployment file's folder. A secure address (wss, https)
// always has its certificate checked.
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

struct DeploymentSettings {
  std::string serverAddress;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  std::string privacyPolicyUrl;
  std::string socialPageUrl;
  std::string storeListingUrl;
  // The socket client tries again by itself after a lost connection.
  bool serverReconnection = true;
  std::string serverCertificateFile;
  void Visit(FieldVisitor& v);
};

class Deployment {
 public:
  // Values given on the command line (the app's --server, and any later flags).
  struct Overrides {
    std::optional<std::string> serverAddress;
    std::optional<std::string> interstitialUnitId;
    std::optional<std::string> rewardedUnitId;
    std::optional<std::string> privacyPolicyUrl;
    std::optional<std::string> socialPageUrl;
    std::optional<std::string> storeListingUrl;
  };
  using GetEnv = std::function<const char*(const char*)>;

  // A missing or unreadable file, or a path that is not a file, leaves every setting of the file empty
  // (with a warning). A value that is not a link of the right kind (http or https for links; http, https,
  // ws or wss for the server) is refused with a log line, and the next source down is used.
  Deployment(const std::string& file, const Overrides& flags,
             const GetEnv& getenv = [](const char* n) { return std::getenv(n); });

  // An http, https, ws or wss link that the socket client can use.
  static bool IsServerAddress(const std::string& value);

  const DeploymentSettings& settings() const { return settings_; }
  const std::string& serverAddress() const { return settings_.serverAddress; }
  const std::string& interstitialUnitId() const { return settings_.interstitialUnitId; }
  const std::string& rewardedUnitId() const { return settings_.rewardedUnitId; }
  const std::string& privacyPolicyUrl() const { return settings_.privacyPolicyUrl; }
  const std::string& socialPageUrl() const { return settings_.socialPageUrl; }
  const std::string& storeListingUrl() const { return settings_.storeListingUrl; }
  bool serverReconnection() const { return settings_.serverReconnection; }
  const std::string& serverCertificateFile() const { return settings_.serverCertificateFile; }

 private:
  DeploymentSettings settings_;
};

}  // namespace engine
