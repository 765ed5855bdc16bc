#pragma once
// The first scene: the intro clip, then the sign-in choice, then the first location. The start waits for a
// sign-in kind and for the intro's end, waits 1 s of real time and loads the profile's last location (home
// for a new player) as the single scene, showing the loading art and its progress.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/RefField.h"
#include "engine/render/video/VideoPlayer.h"
#include "engine/ui/Image.h"

class StartScene : public engine::Component {
 public:
  ENGINE_TYPE_NAME("StartScene")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  engine::Ref<engine::render::video::VideoPlayer> videoPlayer;
  engine::Ref<engine::ui::Image> loadingProgressImage;
  engine::Ref<engine::GameObject> gameArtLoading;
  engine::Ref<engine::GameObject> gpgsContainer;
  bool isVideoDone = false;

  static constexpr const char* kHomeLocationScene = "HomeLocationScene";
  // The scene the start loads for a stored last location: that location when it is one of the world's
  // locations and a scene of the game, else home (a new player's empty name, a damaged or foreign save).
  static std::string FirstLocation(const std::string& lastPlayingSceneName);
  // The start-load has begun (the loading art shows).
  bool isLoading() const { return loading_; }

 private:
  void OnVideoEnd();
  // An intro that broke off, was switched off or never ends must not hold the start for ever.
  void WatchVideo();
  engine::Coroutine StartLoad();
  bool loading_ = false;
  double introTime_ = 0;  // real seconds the intro has been watched
};
