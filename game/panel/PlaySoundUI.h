#pragma once
// Plays one authored interface clip when a pointer or drag event of its own kind reaches the object it
// sits on (the clicks of tiles and step buttons that have no game logic of their own).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/ui/EventHandlers.h"
#include "game/core/GameSounds.h"

class SoundsManagerUI;

class PlaySoundUI : public engine::Component,
                    public engine::ui::IPointerUpHandler,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IBeginDragHandler,
                    public engine::ui::IEndDragHandler {
 public:
  enum class PlayMode : int32_t { None = 0, OnPoinerUp = 1, OnPoinerDown = 2, OnDrag = 3, OnBeginDrag = 4, OnEndDrag = 5 };

  ENGINE_TYPE_NAME("PlaySoundUI")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  // Looks the scene's sound player up when the component is made (a tile made from a template cannot
  // point at the panel's player itself).
  bool findSoundManager = false;
  engine::Ref<SoundsManagerUI> soundsManagerUI;
  PlayMode playMode = PlayMode::None;
  GameSounds::Clips clip = GameSounds::Clips::DropItemToEquipment;
  float volume = 1;

  void OnPointerUp(engine::ui::PointerEventData&) override { PlayOn(PlayMode::OnPoinerUp); }
  void OnPointerDown(engine::ui::PointerEventData&) override { PlayOn(PlayMode::OnPoinerDown); }
  void OnDrag(engine::ui::PointerEventData&) override { PlayOn(PlayMode::OnDrag); }
  void OnBeginDrag(engine::ui::PointerEventData&) override { PlayOn(PlayMode::OnBeginDrag); }
  void OnEndDrag(engine::ui::PointerEventData&) override { PlayOn(PlayMode::OnEndDrag); }

 private:
  void FindSoundManager();
  void PlayOn(PlayMode event);
};
