/*
 * Moves one fish icon across the finder's screen and then removes it. Setup must be called once
 * after the icon is made: it fills in the labels, joins the finder's list, and picks the path and
 * speed. Until then Update does nothing; at the end of the path Update leaves the list and
 * destroys the object.
 */
#include "game/fishing/accessories/FishFinderFish.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/fishing/accessories/FishFinder.h"

using engine::Field;
using engine::Vector3;

void FishFinderFish::Visit(engine::FieldVisitor& v) {
  Field(v, "fishImage", fishImage);
  Field(v, "weightText", weightText);
  Field(v, "speciesText", speciesText);
  Field(v, "audioSource", audioSource);
}

void FishFinderFish::Awake() {
  if (!audioSource.get()) audioSource = gameObject()->GetComponent<engine::audio::AudioSource>();
  // The name must match the one Setup passes to Invoke, or the delayed sound does not play.
  RegisterHandler("PlaySound", [this] {
    if (engine::audio::AudioSource* sound = audioSource.get()) sound->Play();
  });
}

std::string FishFinderFish::WeightLabel(float weight, float maxWeight) {
  GameManager* hub = GameManager::Instance();
  if (!hub) return {};
  // With a limit of 5, a fish of 7 reads as "+" and the converted 5, while one of exactly 5 has no
  // plus.
  return weight > maxWeight ? "+" + hub->ConvertWeight(maxWeight, "F2") : hub->ConvertWeight(weight, "F2");
}

void FishFinderFish::Setup(float weight, float maxWeight, const std::string& speciesKey, FishFinder* fishFinder,
                           bool showSpecies, const std::string& icon) {
  currentFishFinder = fishFinder;
  if (engine::ui::Text* t = weightText.get()) t->SetText(WeightLabel(weight, maxWeight));
  if (engine::ui::Text* t = speciesText.get()) {
    if (showSpecies) t->SetText(GameManager::GetTranslateText("Fish/" + speciesKey));
    else t->gameObject()->SetActive(false);
  }
  if (engine::ui::Image* picture = fishImage.get()) picture->SetSprite(icon);
  if (fishFinder) fishFinder->currentFishList.emplace_back(this);
  // From just off the screen's left edge, at a random height, to just off its right edge.
  engine::ui::RectTransform* screen = fishFinder ? fishFinder->screenContainer.get() : nullptr;
  // Without a finder or screen the size is zero, which leaves a short path from x -10 to 10.
  engine::Vector2 size = screen ? engine::Vector2{screen->rect().width, screen->rect().height} : engine::Vector2{};
  // The icon is the screen's child: the edges are the screen's own, wherever the screen sits in its frame.
  float screenX = screen ? screen->rect().center().x : 0.0f;
  int h = engine::Mathf::RoundToInt(size.y * 0.5f);
  float startY = static_cast<float>(engine::Random::Range(-h, h) - 5);
  transform()->SetLocalPosition({screenX - size.x * 0.5f - 10, startY, 0});
  dstMovePosition = {screenX + size.x * 0.5f + 10, static_cast<float>(engine::Random::Range(-h, h))};
  // A whole number in units per second. On a screen 200 wide the path is 220 long, so a speed of 4
  // takes 55 seconds.
  moveSpeed = static_cast<float>(engine::Random::Range(3, 6));
  setUp_ = true;
  Invoke("PlaySound", 0.3f);
}

void FishFinderFish::Update() {
  if (!setUp_) return;
  Vector3 target{dstMovePosition.x, dstMovePosition.y, 0};
  Vector3 at = Vector3::MoveTowards(transform()->localPosition(), target, moveSpeed * engine::Time::deltaTime());
  transform()->SetLocalPosition(at);
  // MoveTowards does not overshoot, so the icon settles on the target and this small tolerance is
  // enough.
  if ((at - target).SqrMagnitude() >= 1e-10f) return;
  // Cleared first, so the ending cannot run again should Update be called once more before the
  // object is gone.
  setUp_ = false;
  if (engine::audio::AudioSource* sound = audioSource.get(); sound && sound->isPlaying()) sound->Stop();
  // Leaving the list frees a place under the finder's limit and lets the searching indicator
  // return when it was the last icon.
  if (FishFinder* finder = currentFishFinder.get()) finder->RemoveIcon(this);
  engine::Destroy(gameObject());
}
