/*
 * Fills a popup with a heading, a picture and one row for each species, then closes it. Both Show
 * functions take the same path: SetHead, AddRow for each species, ScrollToStartWhenLong. Rows are
 * only added here, so a second Show call on the same popup appends to the first one's rows.
 * Closing goes through the panel, the animator's trigger or, with neither, straight to CloseEvent,
 * which destroys the object.
 */
#include "game/core/FishShowList.h"

#include "engine/core/Log.h"
#include "engine/ui/Panel.h"
#include "game/core/Fish.h"
#include "game/core/GameItem.h"
#include "game/core/GameManager.h"
#include "game/core/GameText.h"

using engine::Field;

void FishItemShow::Visit(engine::FieldVisitor& v) {
  Field(v, "nameText", nameText);
  Field(v, "fishImage", fishImage);
}

void FishItemShow::Setup(const Fish& fish) {
  if (engine::ui::Text* t = nameText.get()) t->SetText(fish.GetTranslateName());
  if (engine::ui::Image* i = fishImage.get()) i->SetSprite(fish.icon);
}

void FishShowList::Visit(engine::FieldVisitor& v) {
  Field(v, "titleText", titleText);
  Field(v, "baitImage", baitImage);
  Field(v, "fishItemsContainer", fishItemsContainer);
  Field(v, "fishItemShowTemplate", fishItemShowTemplate);
  Field(v, "scrollRect", scrollRect);
}

void FishShowList::Awake() {
  RegisterHandler("Close", [this] { Close(); });
  RegisterHandler("CloseEvent", [this] { CloseEvent(); });
}

// The animator is not among the visited fields, so it is looked up on the popup's own object.
void FishShowList::Start() { animator = gameObject()->GetComponent<engine::anim::Animator>(); }

void FishShowList::SetHead(const std::string& title, const std::string& picture) {
  if (engine::ui::Text* t = titleText.get()) t->SetText(title);
  if (engine::ui::Image* i = baitImage.get()) i->SetSprite(picture);
}

void FishShowList::AddRow(const Fish& fish) {
  engine::GameObject* container = fishItemsContainer.get();
  const engine::Template* t = fishItemShowTemplate.Get();
  if (!container || !t) {
    engine::Log::Error("fish list \"{}\" has no row template or container; \"{}\" not listed", gameObject()->name(),
                       fish.assetName);
    return;
  }
  engine::GameObject* g = engine::Instantiate(*t, container->transform());
  // An instance without a FishItemShow stays in the container as an unfilled row.
  if (FishItemShow* row = g ? g->GetComponent<FishItemShow>() : nullptr) row->Setup(fish);
}

void FishShowList::ScrollToStartWhenLong() {
  engine::GameObject* container = fishItemsContainer.get();
  // Counts all children of the container, not just rows added here. Two children leave the scroll
  // position alone; a third starts the coroutine.
  if (!container || container->transform()->childCount() <= 2) return;
  StartCoroutine(GameManager::HorizontalScrollSetToZero(scrollRect));
}

void FishShowList::ShowFishByBaitAccept(const GameItem* baitItem) {
  // A null item still gets the heading, with an empty picture name and no rows.
  SetHead(GameText::GetTranslateText("FISH_ACCEPT_BAIT"), baitItem ? baitItem->icon : std::string());
  GameManager* hub = GameManager::Instance();
  // Acceptance compares pointers, so baitItem has to be the catalog's own object; a copy with the
  // same id would list nothing. Rows follow the order of GameFish.
  if (hub && baitItem)
    for (auto& fish : hub->GameFish)
      if (fish && fish->CheckBaitOrLureAccept(baitItem)) AddRow(*fish);
  ScrollToStartWhenLong();
}

void FishShowList::ShowFishOnLocation(const std::vector<std::shared_ptr<Fish>>& fishArray,
                                      const FishingCountry& country, const std::string& locationName) {
  SetHead(GameText::GetTranslateText("FISH_ON_THE_LOCATION") + " " + locationName + " " + country.GetTranslateName(),
          country.countryImage);
  for (auto& fish : fishArray)
    if (fish) AddRow(*fish);
  ScrollToStartWhenLong();
}

void FishShowList::Close() {
  // A panel takes precedence: the animator is then not touched from here.
  if (auto* panel = gameObject()->GetComponent<engine::ui::Panel>()) {
    panel->Close();
    return;
  }
  if (engine::anim::Animator* a = animator.get(); a && a->HasParameter("Close")) {
    // The object outlives this call. It goes when CloseEvent runs, which Awake registers under
    // that name.
    a->SetTrigger("Close");
    return;
  }
  // Nothing would play an end of the close animation.
  CloseEvent();
}

void FishShowList::CloseEvent() { engine::Destroy(gameObject()); }
