#pragma once
// The fish-list popup: a titled, horizontally scrolling row of species, either those that take a bait or
// lure (the shop) or those of a location (the world map). It follows the panel life cycle: shown when it
// starts, and gone at the end of its close animation.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/RefField.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/FishingCountry.h"

class Fish;
class GameItem;

// One row of the list.
class FishItemShow : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishItemShow")
  void Visit(engine::FieldVisitor& v) override;

  engine::Ref<engine::ui::Text> nameText;
  engine::Ref<engine::ui::Image> fishImage;

  void Setup(const Fish& fish);
};

class FishShowList : public engine::Component {
 public:
  ENGINE_TYPE_NAME("FishShowList")
  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<engine::ui::Image> baitImage;
  engine::Ref<engine::GameObject> fishItemsContainer;
  engine::TemplateRef fishItemShowTemplate;
  engine::Ref<engine::ui::ScrollRect> scrollRect;
  engine::Ref<engine::anim::Animator> animator;

  void ShowFishByBaitAccept(const GameItem* baitItem);
  void ShowFishOnLocation(const std::vector<std::shared_ptr<Fish>>& fishArray,
                          const FishingCountry& country, const std::string& locationName);
  // Bound to the close button: plays the close animation.
  void Close();
  // The end of the close animation.
  void CloseEvent();

 private:
  void SetHead(const std::string& title, const std::string& picture);
  void AddRow(const Fish& fish);
  void ScrollToStartWhenLong();
};
