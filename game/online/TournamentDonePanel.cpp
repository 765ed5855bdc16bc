/*
 * Fills the results panel, lets the player dismiss it and stops the game clock in the meantime.
 * Setup writes the goal, prize and position texts and makes one row per entry from the template;
 * each row then fills itself from its participant and the goal index. Start stops the clock and
 * DestroyEvent sets it running again, so every way of closing has to end in DestroyEvent. A tap
 * counts once isShowPanelCompleted is set, either by Start or by the handler registered for the
 * show event.
 */
#include "game/online/TournamentDonePanel.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Fish.h"
#include "game/core/GameManager.h"
#include "game/online/ServerManager.h"
#include "game/online/TournamentPanel.h"

using engine::Field;

namespace Ostrel::tournaments {

void TournamentDonePlayerItem::Visit(engine::FieldVisitor& v) {
  Field(v, "playerShowTextFlag", playerShowTextFlag);
  Field(v, "background", background);
  Field(v, "ownColorBg", ownColorBg);
  Field(v, "valueText", valueText);
  Field(v, "fishNameText", fishNameText);
  Field(v, "fishImage", fishImage);
}

void TournamentDonePlayerItem::Setup(const ServerDataStructures::TournamentParticipantData& p, int goal) {
  GameManager* hub = GameManager::Instance();
  if (auto* flag = playerShowTextFlag.get()) flag->Setup(p.PLAYER_NAME, p.COUNTRY_CODE);
  ServerManager* server = ServerManager::Instance();
  // Only the row whose id equals the local player's is tinted; other rows keep the template's
  // colour.
  if (engine::ui::Image* bg = background.get(); bg && server && p.PLAYER_ID == server->GetPlayerId()) bg->SetColor(ownColorBg);
  engine::ui::Text* value = valueText.get();
  engine::ui::Image* image = fishImage.get();
  // Picture and name are cleared before the goal is looked at, so each early return below leaves a
  // row without a fish.
  if (image) image->gameObject()->SetActive(false);
  if (engine::ui::Text* name = fishNameText.get()) name->SetText("");
  // Goal 0 ranks by number of fish and shows the count; other goals show a weight, and goal 2 adds
  // the species.
  if (goal == 0) {
    if (value) value->SetText(std::to_string(p.FISH_COUNT));
    return;
  }
  if (value && hub) value->SetText(hub->ConvertWeight(p.FISH_WEIGHT, "F2"));
  if (goal != 2 || p.FISH_ID == -1 || !hub) return;
  // FISH_ID is an index into GameFish. -1 has already left quietly as "no fish"; other negatives,
  // ids past the end and empty slots are logged, and the weight stays shown.
  if (p.FISH_ID < 0 || static_cast<size_t>(p.FISH_ID) >= hub->GameFish.size() || !hub->GameFish[static_cast<size_t>(p.FISH_ID)]) {
    engine::Log::Warn("tournament results: species {} is not in the game; no fish shown", p.FISH_ID);
    return;
  }
  const Fish& fish = *hub->GameFish[static_cast<size_t>(p.FISH_ID)];
  if (image) {
    image->gameObject()->SetActive(true);
    image->SetSprite(fish.icon);
  }
  if (engine::ui::Text* name = fishNameText.get()) name->SetText(fish.GetTranslateName());
}

void TournamentDonePanel::Visit(engine::FieldVisitor& v) {
  Field(v, "tournamentGoalLabel", tournamentGoalLabel);
  Field(v, "placesContainers", placesContainers);
  Field(v, "tournamentPrizesText", tournamentPrizesText);
  Field(v, "tournamentPrizesCoinImage", tournamentPrizesCoinImage);
  Field(v, "otherPlacePositionText", otherPlacePositionText);
  Field(v, "playerItemTemplate", playerItemTemplate);
  Field(v, "animator", animator);
}

void TournamentDonePanel::Awake() {
  RegisterHandler("CloseTap", [this] { CloseTap(); });
  RegisterHandler("SetIsShowCompletedEvent", [this] { SetIsShowCompletedEvent(); });
  RegisterHandler("DestroyEvent", [this] { DestroyEvent(); });
}

void TournamentDonePanel::Update() {
  // Over everything else on the game panel, the next tournament's panel included, which comes after it.
  engine::Transform* parent = transform()->parent();
  // Moves only when another sibling is last, so the order is left alone on most frames.
  if (parent && parent->children().back() != transform()) transform()->SetAsLastSibling();
}

void TournamentDonePanel::Start() {
  engine::Time::SetTimeScale(0);
  // Without a show animation there is nothing to wait for.
  if (!animator.get()) isShowPanelCompleted = true;
}

std::vector<float> TournamentDonePanel::PrizeShares(int participants) {
  if (participants <= 0) return {};
  if (participants == 1) return {1.0f};
  if (participants == 2) return {0.8f, 0.2f};
  return {0.7f, 0.2f, 0.1f};
}

// Rows are added and earlier ones are not removed, so a second call on the same panel would stack
// more rows.
void TournamentDonePanel::Setup(const ServerDataStructures::TournamentData& t,
                                const std::vector<ServerDataStructures::TournamentParticipantData>& entries) {
  GameManager* hub = GameManager::Instance();
  if (!hub) return;
  if (engine::ui::Text* label = tournamentGoalLabel.get()) label->SetText(hub->TournamentGetGoalTextByIndex(t.GOAL_INDEX));
  // Entries and containers pair up by index, and the shorter list ends the loop.
  for (size_t i = 0; i < entries.size() && i < placesContainers.size(); ++i) {
    engine::Transform* place = placesContainers[i].get();
    const engine::Template* row = playerItemTemplate.Get();
    if (!place || !row) continue;
    place->gameObject()->SetActive(true);
    engine::GameObject* g = engine::Instantiate(*row, place);
    if (auto* item = g ? g->GetComponent<TournamentDonePlayerItem>() : nullptr) item->Setup(entries[i], t.GOAL_INDEX);
  }
  // The product is taken in 64 bits, since fee times participants can pass the 32-bit range. A fee
  // of 100 with 10 participants gives a pool of 1000, paid as 700, 200 and 100.
  float pool = static_cast<float>(static_cast<int64_t>(t.ENTRY_FEE) * t.PARTICIPANTS_COUNT);
  std::vector<float> shares = PrizeShares(t.PARTICIPANTS_COUNT);
  for (size_t i = 0; i < tournamentPrizesText.size(); ++i) {
    engine::ui::Text* text = tournamentPrizesText[i].get();
    // The number of shares is the number of paid places: with two participants the third text is
    // blank and its coin hidden.
    bool paid = i < shares.size();
    if (text) text->SetText(paid ? GameManager::FormatNumber(pool * shares[i], "F0") : "");
    if (i < tournamentPrizesCoinImage.size())
      if (engine::ui::Image* coin = tournamentPrizesCoinImage[i].get()) {
        coin->gameObject()->SetActive(paid);
        coin->SetSprite(TournamentPanel::CoinSprite(t.COIN_TYPE));
      }
  }
  // The fourth entry is the player's own, whatever the place reached. PLAYER_POSITION counts from
  // zero, so 11 is shown as 12.
  if (entries.size() > 3 && placesContainers.size() > 3) {
    if (engine::Transform* own = placesContainers[3].get()) own->gameObject()->SetActive(true);
    if (engine::ui::Text* pos = otherPlacePositionText.get())
      pos->SetText(GameManager::GetTranslateText("YOUR_POSITION") + ": " + std::to_string(entries[3].PLAYER_POSITION + 1));
  }
}

void TournamentDonePanel::CloseTap() {
  if (!isShowPanelCompleted) return;
  if (engine::anim::Animator* a = animator.get()) {
    // The panel stays, with the clock stopped, until the DestroyEvent handler is called; further
    // taps only set the same flag again.
    a->SetBool("isHide", true);
    return;
  }
  DestroyEvent();
}

void TournamentDonePanel::DestroyEvent() {
  engine::Time::SetTimeScale(1);
  engine::Destroy(gameObject());
}

}  // namespace Ostrel::tournaments
