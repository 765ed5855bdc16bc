#pragma once
// Stand-ins for the later subsystems that register with the hub, recording what the game core asks of them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/HubLinks.h"

namespace gamecoretest {

class TutorialProbe : public engine::Component, public TutorialLink {
 public:
  std::vector<std::string> calls;
  bool sandbox = false;
  void StartTutorial() override { calls.push_back("start"); }
  void CloseTutorial() override { calls.push_back("close"); }
  bool IsSandboxInPlace() const override { return sandbox; }
};

class GameResetProbe : public engine::Component, public GameResetLink {
 public:
  int resets = 0;
  void ResetGame() override { ++resets; }
};

class ServerProbe : public engine::Component, public ServerLink {
 public:
  std::vector<int> collected;
  int playerDataSends = 0;
  int messageAsks = 0;
  void CollectPlayerMessagesSystem(int id) override { collected.push_back(id); }
  void SendPlayerDataServer() override { ++playerDataSends; }
  void GetPlayerMessagesSystem() override { ++messageAsks; }
};

}  // namespace gamecoretest
