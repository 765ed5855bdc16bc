/*
 * Connects the online part of the game to the engine in two independent steps. RegisterComponents
 * fills the global component registry, and InstallServerConnection gives one engine its socket
 * client, built from that engine's Deployment settings.
 */
#include "game/online/GameOnline.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/SocketIOClient.h"
#include "engine/platform/Deployment.h"
#include "game/online/Admob.h"
#include "game/online/AdmobViewAdPanel.h"
#include "game/online/GPGSLoginButtonSettings.h"
#include "game/online/GPGSLoginPanel.h"
#include "game/online/GPGSManager.h"
#include "game/online/ParticipantCaughtFishItem.h"
#include "game/online/PlayerShowTextFlag.h"
#include "game/online/RankingsManager.h"
#include "game/online/RewardButton.h"
#include "game/online/ServerManager.h"
#include "game/online/TournamentDonePanel.h"
#include "game/online/TournamentInGamePanel.h"
#include "game/online/TournamentPanel.h"

namespace game::online {

// A new online component needs its own line here, or scenes and templates cannot carry it by name.
// The list goes to the registry shared by the whole process, so no engine is passed in.
void RegisterComponents() {
  auto& r = engine::ComponentRegistry::Global();
  r.Register<Ostrel::GooglePlay::GPGSManager>();
  r.Register<Ostrel::GooglePlay::GPGSLoginPanel>();
  r.Register<Ostrel::GooglePlay::GPGSLoginButtonSettings>();
  r.Register<ServerManager>();
  r.Register<Ostrel::player::PlayerShowTextFlag>();
  r.Register<Ostrel::tournaments::TournamentsManager>();
  r.Register<Ostrel::tournaments::TournamentPanel>();
  r.Register<Ostrel::tournaments::TournamentParticipantItem>();
  r.Register<Ostrel::tournaments::TournamentInGamePanel>();
  r.Register<Ostrel::tournaments::TournamentDonePanel>();
  r.Register<Ostrel::tournaments::TournamentDonePlayerItem>();
  r.Register<Ostrel::tournaments::ParticipantCaughtFishItem>();
  r.Register<Ostrel::rankings::RankingsManager>();
  r.Register<Ostrel::rankings::PersonalRecords>();
  r.Register<Ostrel::rankings::GlobalRecords>();
  r.Register<Ostrel::rankings::GlobalRanking>();
  r.Register<Ostrel::rankings::PersonalRecordItem>();
  r.Register<Ostrel::rankings::GlobalRankingItem>();
  r.Register<Ostrel::Admob::Admob>();
  r.Register<Ostrel::Admob::ViewAdPanel>();
  r.Register<Ostrel::Admob::RewardButton>();
}

void InstallServerConnection(engine::Engine& engine) {
  // The Deployment service has to be on the engine before this call. If it is not, the result is
  // the same as for an empty address: no client is added, and only an information line is logged,
  // because offline play is a normal way to run.
  auto* deployment = engine.GetService<engine::Deployment>();
  if (!deployment || deployment->serverAddress().empty()) {
    engine::Log::Info("no game server address is set: the game plays offline");
    return;
  }
  engine::SocketIOSettings s;
  s.url = deployment->serverAddress();
  s.reconnection = deployment->serverReconnection();
  s.trustedCertificateFile = deployment->serverCertificateFile();
  // The engine takes ownership of the client through the unique_ptr. The settings are moved into
  // it, so s must not be read after this line.
  engine.AddService(std::make_unique<engine::SocketIOClient>(std::move(s)));
}

}  // namespace game::online
