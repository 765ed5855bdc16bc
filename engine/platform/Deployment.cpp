/*
 * Settles the deployment settings once, in the constructor, so that the getters only hand out
 * finished values. The file is parsed into a scratch DeploymentSettings, then a table drives one
 * loop that takes, for each address, id and link, the highest source whose value passes
 * Acceptable. Reconnection and the certificate follow after the loop, as they have no flag and
 * rules of their own. A bad value stops nothing: it is logged and a lower source gets its turn.
 */
#include "engine/platform/Deployment.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/FileReader.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace engine {

// The quoted names are the member names of the deployment file, so renaming one cuts off the value
// in existing files.
void DeploymentSettings::Visit(FieldVisitor& v) {
  Field(v, "serverAddress", serverAddress);
  Field(v, "interstitialUnitId", interstitialUnitId);
  Field(v, "rewardedUnitId", rewardedUnitId);
  Field(v, "privacyPolicyUrl", privacyPolicyUrl);
  Field(v, "socialPageUrl", socialPageUrl);
  Field(v, "storeListingUrl", storeListingUrl);
  Field(v, "serverReconnection", serverReconnection);
  Field(v, "serverCertificateFile", serverCertificateFile);
}

namespace {

enum class Kind { Server, Link, Id };

bool Acceptable(Kind kind, const std::string& value) {
  if (value.empty()) return true;  // "not set" is always a valid answer
  switch (kind) {
    case Kind::Link: return Device::IsOpenableUrl(value);
    case Kind::Server: return Deployment::IsServerAddress(value);
    case Kind::Id:
      // Allows 0x21 to 0x7e only, so spaces, control characters and bytes outside ASCII are
      // refused.
      return value.size() <= 200 && std::all_of(value.begin(), value.end(), [](char c) {
               auto u = static_cast<unsigned char>(c);
               return u > 0x20 && u < 0x7f;
             });
  }
  return false;
}

}  // namespace

bool Deployment::IsServerAddress(const std::string& value) {
  // The socket client speaks WebSocket; ws and wss are the same links as http and https to it.
  std::string asHttp = value;
  if (asHttp.rfind("ws://", 0) == 0) asHttp = "http://" + asHttp.substr(5);
  else if (asHttp.rfind("wss://", 0) == 0) asHttp = "https://" + asHttp.substr(6);
  return Device::IsOpenableUrl(asHttp);
}

Deployment::Deployment(const std::string& file, const Overrides& flags, const GetEnv& getenv) {
  DeploymentSettings fromFile;
  FileRead read = ReadWholeFile(file);
  if (!read.ok()) {
    Log::Warn("deployment: {}; no server address, advert unit or link is set", read.error);
  } else {
    if (!FromJsonOverwrite(read.bytes, fromFile)) {
      Log::Error("deployment: \"{}\" is not a JSON object; no server address, advert unit or link is set", file);
      // The failed parse may have filled some members already; starting afresh keeps half a file
      // from being used.
      fromFile = {};
    }
  }

  // One row per setting. The member pointer serves both to read the file's value and to write the
  // final one, and `flag` points into the caller's Overrides, which is needed only during
  // construction.
  struct Entry {
    const char* what;
    const char* variable;
    Kind kind;
    std::string DeploymentSettings::*field;
    const std::optional<std::string>* flag;
  };
  const Entry entries[] = {
      {"server address", "FISHING_SERVER_ADDRESS", Kind::Server, &DeploymentSettings::serverAddress, &flags.serverAddress},
      {"interstitial unit id", "FISHING_INTERSTITIAL_UNIT_ID", Kind::Id, &DeploymentSettings::interstitialUnitId,
       &flags.interstitialUnitId},
      {"rewarded unit id", "FISHING_REWARDED_UNIT_ID", Kind::Id, &DeploymentSettings::rewardedUnitId, &flags.rewardedUnitId},
      {"privacy-policy link", "FISHING_PRIVACY_POLICY_URL", Kind::Link, &DeploymentSettings::privacyPolicyUrl,
       &flags.privacyPolicyUrl},
      {"social-page link", "FISHING_SOCIAL_PAGE_URL", Kind::Link, &DeploymentSettings::socialPageUrl, &flags.socialPageUrl},
      {"store-listing link", "FISHING_STORE_LISTING_URL", Kind::Link, &DeploymentSettings::storeListingUrl,
       &flags.storeListingUrl},
  };
  for (const Entry& e : entries) {
    // `getenv` may be an empty function, and calling that would throw.
    const char* env = getenv ? getenv(e.variable) : nullptr;
    // Highest first: the flag, the environment, the file.
    std::optional<std::string> sources[] = {*e.flag, env ? std::optional<std::string>(env) : std::nullopt,
                                            fromFile.*e.field};
    const char* sourceNames[] = {"the command line", e.variable, file.c_str()};
    for (size_t i = 0; i < 3; ++i) {
      // Absent and empty differ here: an unset variable is passed over, but one set to "" is
      // acceptable, ends the search and so switches off the file's value. If no source is usable,
      // the setting stays empty.
      if (!sources[i]) continue;
      if (!Acceptable(e.kind, *sources[i])) {
        Log::Error("deployment: the {} from {} is not usable (\"{}\"); it is ignored", e.what, sourceNames[i], *sources[i]);
        continue;
      }
      settings_.*e.field = *sources[i];
      break;
    }
  }

  // The file's value, or the default of true, stands unless the variable is exactly "1" or "0".
  settings_.serverReconnection = fromFile.serverReconnection;
  if (const char* env = getenv ? getenv("FISHING_SERVER_RECONNECTION") : nullptr) {
    std::string v = env;
    if (v == "1" || v == "0") settings_.serverReconnection = v == "1";
    else Log::Error("deployment: FISHING_SERVER_RECONNECTION is \"{}\", not 1 or 0; it is ignored", v);
  }
  std::string certificate = fromFile.serverCertificateFile;
  std::filesystem::path base = std::filesystem::path(file).parent_path();
  if (const char* env = getenv ? getenv("FISHING_SERVER_CERTIFICATE") : nullptr) {
    // A variable set to "" also replaces the file's entry and leaves no extra certificate.
    certificate = env;
    base.clear();  // from the environment: as given
  }
  // With the file "config/deployment.json", "../certs/a.pem" becomes "certs/a.pem". Absolute paths
  // stay as they are, and the file itself is not opened or checked here.
  if (!certificate.empty() && std::filesystem::path(certificate).is_relative() && !base.empty())
    certificate = (base / certificate).lexically_normal().string();
  settings_.serverCertificateFile = certificate;
}

}  // namespace engine
