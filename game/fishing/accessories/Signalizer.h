#pragma once
// A bite alarm on one alarm place of a rod support. While a fish bites on the rod lying on the paired rod
// place, its light blinks (white for the first half of every second, dark for the second) and its sound
// starts at each light phase; the moment the bite ends (the fish lets go, is struck, or the rod is taken)
// the light goes dark and the sound stops. Its inventory item is marked out while it sits on a support. It
// wears a little once, when it is placed, and breaks at 0.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/RefField.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/PlayerDataManager.h"

class EquipmentDropItemTarget;
class RodPod;
class SignalizerInfoUI;

class Signalizer : public engine::Component {
 public:
  using ItemPtr = std::shared_ptr<PlayerDataManager::PlayerItem>;

  ENGINE_TYPE_NAME("Signalizer")
  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  ItemPtr playerItem;
  engine::Ref<RodPod> currentRodPod;
  int32_t indexOfRodContiner = 0;
  // The item's id; empty until it is set up.
  std::string uniqueId;
  // Authored: the first renderer's second material is the light ("_EmissionColor").
  std::vector<engine::Ref<engine::render::MeshRenderer>> renderers;
  // The light: the second material of the first renderer, this alarm's own.
  std::shared_ptr<engine::render::Material> emisiveMaterial;
  engine::Ref<engine::audio::AudioSource> audioSource;
  engine::Ref<SignalizerInfoUI> currentSignalizerInfoUI;
  // The blink's phase, 0 to 1.
  float delayTime = 0;
  // An optional authored drop target whose highlight recolours the alarm.
  engine::Ref<EquipmentDropItemTarget> currentItemGhost;

  void Setup(const ItemPtr& item, RodPod* rodPod, int index);
  // Takes the alarm off its support; its item is free again.
  void DestroySignalizer();
  // Dark and silent, whatever it was doing.
  void StopSignal();
  // A fish bites on the rod of the paired place.
  bool IsSignalling() const;
  bool IsLit() const;
  engine::render::Material* GetEmissiveMaterial() const { return emisiveMaterial.get(); }

 private:
  void Highlight();
  void Signal(bool biting);
  void AlarmWidget();
  void DestroyWidget();
  bool ColorIs(engine::Color c) const;
  void SetLight(engine::Color c);

  std::vector<std::shared_ptr<engine::render::Material>> startMaterials_;
  bool takenOff_ = false;
};
