/*
 * Drives a bite alarm from placement to removal. Setup ties it to an item and a place on a
 * support, Start fetches its light and takes the wear, and each Update asks the rod on the paired
 * place for its bite state and passes the answer to Signal. The light's own colour serves as the
 * blink's memory, so the colours written must be the ones ColorIs compares with. Removal runs
 * through DestroySignalizer or, when the object simply goes, through OnDestroy; takenOff_ keeps
 * the two from both freeing the item.
 */
#include "game/fishing/accessories/Signalizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/fishing/EquipmentDropItemTarget.h"
#include "game/fishing/FishingLinks.h"
#include "game/fishing/Rod.h"
#include "game/fishing/accessories/AccessoryObjects.h"
#include "game/fishing/accessories/RodPod.h"
#include "game/panel/GamePanel.h"
#include "game/panel/overlays/SignalizerInfoUI.h"

using engine::Color;
using engine::Field;

namespace {

const Color kLit{1, 1, 1, 1};
const Color kDark{0, 0, 0, 1};

}  // namespace

// The item, the support and the place are not visited: they come from Setup, and the light is
// looked up in Start.
void Signalizer::Visit(engine::FieldVisitor& v) {
  Field(v, "renderers", renderers);
  Field(v, "audioSource", audioSource);
  Field(v, "currentItemGhost", currentItemGhost);
}

// Has to run before Start, which skips the wear when there is no item. A null item leaves uniqueId
// empty and marks nothing as out.
void Signalizer::Setup(const ItemPtr& item, RodPod* rodPod, int index) {
  playerItem = item;
  currentRodPod = rodPod;
  indexOfRodContiner = index;
  uniqueId = item ? item->playerItemUniqueId : std::string();
  if (item) item->isOut = true;
}

void Signalizer::Start() {
  ItemHighlight::Record(renderers, startMaterials_);
  if (!audioSource.get()) audioSource = gameObject()->GetComponent<engine::audio::AudioSource>();
  if (engine::render::MeshRenderer* first = renderers.empty() ? nullptr : renderers[0].get()) {
    // This call must come before the light is picked below: a material still shared with other
    // alarms would make them blink together.
    first->materials();  // this alarm's own copies, so its light is its own
    if (first->sharedMaterials().size() > 1) emisiveMaterial = first->sharedMaterials()[1];
  }
  if (!emisiveMaterial) engine::Log::DevOnce("signalizer-no-light", "a bite alarm without a second material has no light");
  PlayerDataManager* records = PlayerDataManager::instance();
  if (!playerItem || !records) return;
  // One random loss between 0.001 and 0.005 per placement. The result is true when the item broke,
  // and only then does the code go on to the sound, the message and the removal.
  if (!records->SubConditionAndDestroyInventoryItem(*playerItem, engine::Random::Range(0.001f, 0.005f))) return;
  RodPod* pod = currentRodPod.get();
  if (GamePanel* panel = pod ? pod->gamePanel.get() : nullptr) {
    panel->PlayOneShot(GameSounds::Clips::DamageAccessory, 1);
    panel->ShowMessageDestroy("SIGNALIZER_DESTROYED");
  }
  DestroySignalizer();
  engine::Log::Info("SIGNALIZER ZNISZCZONY");
}

// Worked out afresh from the support's rod list at each call, so a rod taken away or a fish past
// its bite ends the signal without anyone telling the alarm. An index outside the list, an empty
// place or a rod without a fish all count as no bite.
bool Signalizer::IsSignalling() const {
  RodPod* pod = currentRodPod.get();
  if (!pod || indexOfRodContiner < 0 || static_cast<size_t>(indexOfRodContiner) >= pod->GetRodsList().size()) return false;
  Rod* rod = pod->GetRodsList()[static_cast<size_t>(indexOfRodContiner)].get();
  auto* fish = rod ? dynamic_cast<FishOnLine*>(rod->currentFish.get()) : nullptr;
  return fish && fish->GetFishStageOnLine() == FishOnLine::FishStage::Bite;
}

void Signalizer::Update() {
  Highlight();
  if (!currentRodPod.get()) return;
  Signal(IsSignalling());
  AlarmWidget();
}

void Signalizer::Highlight() {
  if (EquipmentDropItemTarget* ghost = currentItemGhost.get()) ItemHighlight::Apply(ghost, renderers, startMaterials_);
}

// Compares squared distance over all four channels, so 1e-10 allows a difference of about 0.00001.
// Without a light material it is false for every colour, and Signal then neither lights nor starts
// the sound.
bool Signalizer::ColorIs(Color c) const {
  if (!emisiveMaterial) return false;
  Color now = emisiveMaterial->GetColor("_EmissionColor", kDark);
  float dr = now.r - c.r, dg = now.g - c.g, db = now.b - c.b, da = now.a - c.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

bool Signalizer::IsLit() const { return ColorIs(kLit); }

void Signalizer::SetLight(Color c) {
  if (emisiveMaterial) emisiveMaterial->SetColor("_EmissionColor", c);
}

void Signalizer::Signal(bool biting) {
  engine::audio::AudioSource* sound = audioSource.get();
  if (!biting) {
    if (ColorIs(kLit)) SetLight(kDark);
    // Silent the moment the bite ends, also when it ended in a dark phase.
    if (sound && sound->isPlaying()) sound->Stop();
    // The next bite starts from phase 0 and so with a light phase.
    delayTime = 0;
    return;
  }
  // The phase is a clock in seconds, capped at 1 and then set to 0. With frames of 0.02 s, 0.48
  // goes to 0.5 and turns the light dark; 0.98 goes to 1, wraps to 0 and turns it lit again.
  delayTime = engine::Mathf::MoveTowards(delayTime, 1, engine::Time::deltaTime());
  if (delayTime >= 1) delayTime = 0;
  if (delayTime < 0.5f) {
    // True only in the first frame of a light phase, because the light is white afterwards. That
    // keeps the sound and the log entry to one start per phase.
    if (ColorIs(kDark)) {
      SetLight(kLit);
      if (sound && !sound->isPlaying()) sound->Play();
      engine::Log::Info("Bite in {}", indexOfRodContiner);
    }
  } else if (ColorIs(kLit)) {
    SetLight(kDark);
  }
}

void Signalizer::StopSignal() {
  if (ColorIs(kLit)) SetLight(kDark);
  if (engine::audio::AudioSource* sound = audioSource.get(); sound && sound->isPlaying()) sound->Stop();
  delayTime = 0;
}

// Relies on Update having found the support: isValidAngle is read through the pod without a
// further test. A missing panel leaves `shown` empty, so past this check the panel exists.
void Signalizer::AlarmWidget() {
  RodPod* pod = currentRodPod.get();
  GamePanel* panel = pod ? pod->gamePanel.get() : nullptr;
  auto shown = panel ? panel->GetCurrentAccessoryItemSelectType() : std::nullopt;
  if (!engine::render::Camera::main() || !pod->isValidAngle || !shown || *shown != StoreManager::ItemType::Signalizer) {
    DestroyWidget();
    return;
  }
  // One widget at a time; this runs every frame while the window shows alarms.
  if (currentSignalizerInfoUI.get()) return;
  auto* widget = accessories::MakeOverlay<SignalizerInfoUI>(panel->signalizerInfoTemplate.Get(), panel->transform(),
                                                            transform()->position());
  if (!widget) return;
  widget->playerItem = playerItem;
  widget->currentSignalizer = this;
  widget->gamePanel = panel;
  currentSignalizerInfoUI = widget;
}

void Signalizer::DestroyWidget() { accessories::DestroyObjectOf(currentSignalizerInfoUI); }

void Signalizer::DestroySignalizer() {
  if (takenOff_) return;
  // Set before anything else, so a call that comes back here through the support returns at once,
  // and OnDestroy later leaves the item's mark alone, even if the item has been placed again by
  // then.
  takenOff_ = true;
  if (playerItem) playerItem->isOut = false;
  StopSignal();
  DestroyWidget();
  // The support keeps the list of alarms, so it is asked to clear the place. Only an alarm without
  // a support destroys its own object.
  if (RodPod* pod = currentRodPod.get()) pod->DestroySignalizer(indexOfRodContiner);
  else if (!gameObject()->isDestroying()) engine::Destroy(gameObject());
}

void Signalizer::OnDestroy() {
  DestroyWidget();
  // Gone with its support or the location: nothing uses the item any more.
  if (!takenOff_ && playerItem) playerItem->isOut = false;
}
