#pragma once
// What the hub calls in subsystems that come later (the tutorial, the server connection, the game reset).
// Each registers its component with the hub; while one is absent its calls do nothing.
#include <string>

class TutorialLink {
 public:
  virtual ~TutorialLink() = default;
  virtual void StartTutorial() = 0;
  virtual void CloseTutorial() = 0;
  // True from the tutorial's start until it is closed: during a lesson and after the last one while the
  // finished-tutorial box is open. False while it only offers itself.
  virtual bool IsSandboxInPlace() const = 0;
  // The lesson under way, -1 between lessons; the fish bite only in the lessons that teach bites.
  virtual int currentLessonIndex() const { return -1; }
};

class ServerLink {
 public:
  virtual ~ServerLink() = default;
  virtual void CollectPlayerMessagesSystem(int collectMessageId) = 0;
  // "PLAYER_DATA": the profile to the server, after each auto-save.
  virtual void SendPlayerDataServer() = 0;
  // Asks the server for the player's messages (the menu does when it opens).
  virtual void GetPlayerMessagesSystem() = 0;
};

class GameResetLink {
 public:
  virtual ~GameResetLink() = default;
  virtual void ResetGame() = 0;
};
