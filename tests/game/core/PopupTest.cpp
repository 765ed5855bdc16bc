// Message boxes: stacking and option codes. Notices: the queue and the prize notice's collection.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/core/MessageBox.h"
#include "game/core/QuickMessagePopup.h"
#include "tests/game/core/GameCoreFixture.h"
#include "tests/game/core/HubProbes.h"

namespace gamecoretest {
namespace {

// Opens boxes and queues notices through the hub, then checks which are open, closing, destroyed
// or still waiting. The calls that open a box act at once, while a queued notice comes up only as
// frames are stepped, so the notice tests step frames before they look at the current notice. The
// hub and the profile come from the base fixture, and each test begins with one fully visible
// canvas of its own. Closing plays an animation before the object goes, so tests hold popups that
// may be destroyed in Ref handles, which then read as null.
class PopupTest : public GameCoreTest {
 protected:
  // An override replaces the base set-up, so it has to be called explicitly, and before anything
  // that uses what it prepares.
  void SetUp() override {
    GameCoreTest::SetUp();
    canvas = MakeCanvas("Canvas", 1.0f);
  }
  // A closing box still exists until its animation ends, so a non-null handle alone does not mean
  // open. The null test has to come first because closing() is called through the handle.
  static bool Alive(const engine::Ref<MessageBox>& box) { return box.get() && !box->closing(); }
  // The group's alpha decides whether the hub accepts the canvas when it looks for one itself: 1
  // is accepted, anything lower is passed over.
  static engine::Transform* MakeCanvas(std::string name, float alpha) {
    auto* g = engine::GameObject::Create(std::move(name));
    g->AddComponent<engine::ui::RectTransform>();
    g->AddComponent<engine::ui::Canvas>();
    g->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(alpha);
    return g->transform();
  }
  engine::Transform* canvas = nullptr;
};

TEST_F(PopupTest, AQuestionIsNeverClosedByANewerBox) {
  // Passing option codes makes the box a question: it shows the options panel and hides the close
  // text, so it can be left only through its buttons.
  engine::Ref<MessageBox> question = hub->ShowMessageBoxWithOptions("Q", "START_TUTORIAL", "CLOSE_TUTORIAL", canvas);
  ASSERT_TRUE(question.get());
  EXPECT_TRUE(question->optionsPanel->activeSelf());
  EXPECT_FALSE(question->closeText->gameObject()->activeSelf());
  // The plain box becomes the hub's current one while the question stays open beneath it, so the
  // current pointer does not tell how many boxes are open.
  engine::Ref<MessageBox> plain = hub->ShowMessageBox("A", canvas);
  EXPECT_TRUE(Alive(question));
  EXPECT_TRUE(Alive(plain));
  EXPECT_EQ(hub->currentMessageBox.get(), plain.get());

  engine::Ref<MessageBox> newer = hub->ShowMessageForMoreInfoBox("B", canvas);
  // Only the earlier plain box gives way to the newer one; the question is still alive at the end.
  EXPECT_FALSE(Alive(plain));
  // The older box plays its close animation, whose end destroys it.
  env.Step();
  EXPECT_NE(plain.get(), nullptr);
  env.Frames(30);
  EXPECT_EQ(plain.get(), nullptr);
  EXPECT_TRUE(Alive(question));
  EXPECT_EQ(newer->text(), "B");
}

TEST_F(PopupTest, OptionCodesActOnTheTutorialAndCloseTheBox) {
  auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialProbe>();
  hub->SetTutorialManager(tutorial);
  // One press on one box: the two codes, the button pressed, the calls the tutorial must receive,
  // whether the box closes, and whether a scene operation starts.
  struct Case {
    const char* yes;
    const char* no;
    bool pressYes;
    std::vector<std::string> tutorialCalls;
    bool closes;
    bool opensMenu;
  };
  // The side a code stands on matters. START_TUTORIAL under yes starts the tutorial, but under no
  // it does nothing and the box stays open. With CLOSE_TUTORIAL under yes, pressing no closes the
  // box without calling the tutorial. An unknown code leaves everything as it was. The row that
  // starts a scene operation stands last, so no other row can see that operation.
  const Case cases[] = {
      {"START_TUTORIAL", "CLOSE_TUTORIAL", true, {"start"}, true, false},
      {"START_TUTORIAL", "CLOSE_TUTORIAL", false, {"close"}, true, false},
      {"", "START_TUTORIAL", false, {}, false, false},
      {"CLOSE_TUTORIAL", "", true, {"close"}, true, false},
      {"CLOSE_TUTORIAL", "", false, {}, true, false},
      {"", "YES_EXIT_TUT_MENU", false, {}, false, false},
      {"SOMETHING_ELSE", "", true, {}, false, false},
      {"YES_EXIT_TUT_MENU", "", true, {"close"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pressYes ? "yes on " : "no on ") + (c.pressYes ? c.yes : c.no));
    // The probe is shared by the rows, so its record is emptied before each press.
    tutorial->calls.clear();
    engine::Ref<MessageBox> box = hub->ShowMessageBoxWithOptions("Q", c.yes, c.no, canvas);
    ASSERT_TRUE(box.get());
    if (c.pressYes) box->YesButtonOption();
    else box->NoButtonOption();
    EXPECT_EQ(tutorial->calls, c.tutorialCalls);
    EXPECT_EQ(!Alive(box), c.closes);
    EXPECT_EQ(hub->IsSceneOperationUnderWay(), c.opensMenu);
    env.Frames(3);
  }
  // The last row alone opens the menu, so this is the scene it asked for, read after its three
  // frames.
  EXPECT_EQ(hub->addectiveScene.name(), "Main Scene");
}

TEST_F(PopupTest, TutorialCodesAfterTheTutorialIsGoneOnlyCloseTheBox) {
  auto* tutorialObject = engine::GameObject::Create("Tutorial");
  hub->SetTutorialManager(tutorialObject->AddComponent<TutorialProbe>());
  std::vector<engine::Ref<MessageBox>> boxes;
  // The boxes are opened while the tutorial still exists and pressed only after it is gone, as
  // when a scene change removes it under an open question.
  for (const char* code : {"START_TUTORIAL", "CLOSE_TUTORIAL", "YES_EXIT_TUT_MENU"})
    boxes.push_back(hub->ShowMessageBoxWithOptions("Q", code, "", canvas));
  // Immediate destruction makes the hub's tutorial read as null without a frame in between.
  engine::DestroyImmediate(tutorialObject);
  ASSERT_EQ(hub->GetTutorial(), nullptr);
  for (auto& box : boxes) {
    box->YesButtonOption();
    EXPECT_FALSE(Alive(box));
  }
  // YES_EXIT_TUT_MENU opens the menu when a tutorial is there; without one it closes the box and
  // starts no scene operation.
  EXPECT_FALSE(hub->IsSceneOperationUnderWay());
}

TEST_F(PopupTest, RestoreGameWithoutTheResetKeepsTheProfile) {
  // The records offer the reset as soon as both managers are there; take it away.
  hub->SetGameResetLink(nullptr);
  // A recognisable value that a reset would clear, so its survival shows that no reset ran.
  profile->lastPlayingSceneName = "HomeLocationScene";
  engine::Ref<MessageBox> box = hub->ShowMessageBoxWithOptions("Q", "RESTORE_GAME", "RESTORE_GAME", canvas);
  // RESTORE_GAME acts from the yes side only: the no button carries the same code here and still
  // leaves the box open.
  box->NoButtonOption();
  EXPECT_TRUE(Alive(box));
  box->YesButtonOption();
  EXPECT_FALSE(Alive(box));
  EXPECT_EQ(profile->lastPlayingSceneName, "HomeLocationScene");

  // With a link in place the same press reaches it exactly once, and the scene name set above is
  // cleared.
  auto* reset = engine::GameObject::Create("Records")->AddComponent<GameResetProbe>();
  hub->SetGameResetLink(reset);
  box = hub->ShowMessageBoxWithOptions("Q", "RESTORE_GAME", "", canvas);
  box->YesButtonOption();
  EXPECT_EQ(reset->resets, 1);
  EXPECT_EQ(profile->lastPlayingSceneName, "");
  EXPECT_FALSE(Alive(box));
}

TEST_F(PopupTest, NoCanvasNoBox) {
  engine::Ref<MessageBox> open = hub->ShowMessageBox("first", canvas);
  canvas->gameObject()->GetComponent<engine::ui::CanvasGroup>()->SetAlpha(0.5f);
  // Comparing the object count shows that the refused calls leave nothing behind, not even a
  // half-built box, and the box already open must survive them.
  size_t objects = engine::World::current().objectCount();
  EXPECT_EQ(hub->ShowMessageBox("lost", nullptr), nullptr);
  // The coin offers look for the canvas themselves; a half-faded one does not count.
  hub->ShowOfferCoinsGoldPopup();
  EXPECT_EQ(engine::World::current().objectCount(), objects);
  EXPECT_TRUE(Alive(open));
  canvas->gameObject()->GetComponent<engine::ui::CanvasGroup>()->SetAlpha(1.0f);
  hub->ShowOfferCoinsSilverPopup();
  ASSERT_TRUE(hub->currentMessageBox.get());
  // At full alpha the same kind of offer finds the canvas by itself and is parented to it.
  EXPECT_EQ(hub->currentMessageBox->transform()->parent(), canvas);
  EXPECT_EQ(hub->currentMessageBox->text(), GameManager::GetTranslateText("NO_MORE_COINS_BUY_GOLD_COINS"));
}

TEST_F(PopupTest, PopUpsGoOnTheFirstFullyVisibleCanvasButNeverOnTheJoysticks) {
  // The fixture's own canvas is fully visible and was made first, so it would win every row if it
  // stayed.
  engine::DestroyImmediate(canvas->gameObject());
  struct Case {
    std::vector<std::pair<std::string, float>> canvases;  // in the order they are enabled
    const char* chosen;                                   // "" for none
  };
  // An alpha of 0.99 is refused, so there is no rounding towards visible. A joystick canvas is
  // skipped even at 1, and when it is the only one the result is null. Of two visible canvases the
  // one enabled first is taken.
  const Case cases[] = {
      {{{"Location", 0.0f}, {"Screen", 1.0f}}, "Screen"},
      {{{std::string(GameManager::kJoystickCanvasName), 1.0f}, {"Screen", 1.0f}}, "Screen"},
      {{{std::string(GameManager::kJoystickCanvasName), 1.0f}}, ""},
      {{{"Fading", 0.99f}}, ""},
      {{{"First", 1.0f}, {"Second", 1.0f}}, "First"},
  };
  for (const Case& c : cases) {
    std::vector<engine::GameObject*> made;
    for (auto& [name, alpha] : c.canvases) made.push_back(MakeCanvas(name, alpha)->gameObject());
    engine::Transform* chosen = hub->GetCanvasTransform();
    EXPECT_EQ(chosen ? chosen->gameObject()->name() : "", c.chosen);
    // Removed at once, so that a visible canvas of this row cannot be chosen in the next.
    for (auto* g : made) engine::DestroyImmediate(g);
  }
}

TEST_F(PopupTest, NoticesShowOneAtATimeInTheOrderQueued) {
  hub->AddQuickMessage(3, "2");
  hub->AddQuickMessage(3, "3");
  hub->AddQuickMessage(1, "task");
  std::vector<std::string> shown;
  // Waiting for a fourth text, one more than was queued, keeps the loop going through its 1200
  // frames, so a repeated or stray notice would show up in the comparison.
  for (int frame = 0; frame < 60 * 20 && shown.size() < 4; ++frame) {
    env.Step();
    EXPECT_LE(engine::World::current().FindObjectsOfType<QuickMessagePopup>().size(), 1u);
    QuickMessagePopup* popup = hub->currentQuickMessage.get();
    // A notice stays up for many frames, so its text is noted only when it differs from the last
    // one. This works because the three queued texts are distinct.
    if (popup && (shown.empty() || shown.back() != popup->text())) shown.push_back(popup->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "3", "task"}));
  EXPECT_TRUE(hub->quickMessageStack.empty());
}

TEST_F(PopupTest, NoticesWaitForAFullyVisibleCanvas) {
  auto* group = canvas->gameObject()->GetComponent<engine::ui::CanvasGroup>();
  group->SetAlpha(0);  // a scene being loaded
  // Enough experience for at least one level, which queues notices while no canvas can take them.
  profile->AddExperience(100000);
  ASSERT_FALSE(hub->quickMessageStack.empty());
  env.Frames(10);
  EXPECT_EQ(hub->currentQuickMessage.get(), nullptr);
  group->SetAlpha(1);
  env.Frames(2);
  ASSERT_NE(hub->currentQuickMessage.get(), nullptr);
  // The notices kept their order while waiting: the first level reached from the start level 1 is
  // shown first.
  EXPECT_EQ(hub->currentQuickMessage->text(), "2");
  EXPECT_EQ(hub->currentQuickMessage->transform()->parent(), canvas);
}

TEST_F(PopupTest, NoticePicturesShowOnlyWhereTheStyleHasAnImage) {
  hub->AddQuickMessage(4, "record", "Fish/Pike");
  env.Frames(2);
  QuickMessagePopup* withImage = hub->currentQuickMessage.get();
  ASSERT_NE(withImage, nullptr);
  ASSERT_NE(withImage->contentImage.get(), nullptr);
  EXPECT_TRUE(withImage->contentImage->gameObject()->activeSelf());
  EXPECT_EQ(withImage->contentImage->spriteName(), "Fish/Pike");
  // The first notice has to be gone before the next is queued, or the check below could still be
  // reading the old one.
  withImage->Hide();
  env.Frames(30);
  hub->AddQuickMessage(1, "task", "Fish/Pike");
  env.Frames(2);
  ASSERT_NE(hub->currentQuickMessage.get(), nullptr);
  // Style 1 has no image, so the picture name is ignored and the text is shown all the same.
  EXPECT_EQ(hub->currentQuickMessage->contentImage.get(), nullptr);
  EXPECT_EQ(hub->currentQuickMessage->text(), "task");
}

TEST_F(PopupTest, PrizeNoticeCollectsOnceAndShowsThePrizeAsWritten) {
  auto* server = engine::GameObject::Create("Server")->AddComponent<ServerProbe>();
  hub->SetServerLink(server);
  auto prize = std::make_shared<ServerDataStructures::ServerMessage>();
  prize->messageType = "TOURNAMENT_PRIZE";
  prize->param1 = "<b>500</b>";
  prize->collectMessageId = 77;
  hub->AddQuickMessage(7, "prize", "", prize);
  env.Frames(3);
  engine::Ref<QuickMessagePopup> popup = hub->currentQuickMessage.get();
  ASSERT_TRUE(popup.get());
  EXPECT_EQ(popup->showAnimType(), 2);
  // The tags survive stripping, so the server's text is shown as plain characters and not read as
  // markup.
  EXPECT_EQ(engine::ui::RichText::Strip(popup->buttonCollectValueText->text()), "<b>500</b>");
  // Two direct calls and a press of the button stand for an impatient player; together they must
  // send id 77 to the server once.
  popup->CollectButton();
  popup->CollectButton();
  popup->collectButton->Press();
  EXPECT_EQ(server->collected, std::vector<int>{77});
  EXPECT_FALSE(popup->collectButton->interactable());
  // The animation type goes from 2, the collectable form, to -1 once the prize has been taken.
  EXPECT_EQ(popup->showAnimType(), -1);
  // The same prize, asked for again before the server's answer, is not offered twice.
  hub->AddQuickMessage(7, "prize", "", prize);
  EXPECT_TRUE(hub->quickMessageStack.empty());
  env.Frames(60);
  EXPECT_EQ(popup.get(), nullptr);
}

TEST_F(PopupTest, PrizeNoticeWithoutACollectTextOffersNothing) {
  auto prize = std::make_shared<ServerDataStructures::ServerMessage>();
  prize->messageType = "TOURNAMENT_PRIZE";
  prize->collectMessageId = 5;
  // The style is swapped before the notice is queued, so the popup is built without the button
  // that a prize would normally use.
  hub->quickMessageTemplates[0] = hub->quickMessageTemplates[1];  // a style without a collect button
  hub->AddQuickMessage(0, "prize", "", prize);
  env.Frames(3);
  ASSERT_NE(hub->currentQuickMessage.get(), nullptr);
  // The popup falls back to type 0, not the collectable 2, although the message carries a
  // collection id.
  EXPECT_EQ(hub->currentQuickMessage->showAnimType(), 0);
}

TEST_F(PopupTest, NoticeOfAStyleWithoutATemplateDoesNotHoldTheQueue) {
  // The unusable notice stands at the front; it has to be dropped, or the valid one behind it
  // would wait for ever.
  hub->AddQuickMessage(9, "nobody raises this");
  hub->AddQuickMessage(3, "4");
  env.Frames(3);
  ASSERT_NE(hub->currentQuickMessage.get(), nullptr);
  EXPECT_EQ(hub->currentQuickMessage->text(), "4");
}

TEST_F(PopupTest, PrizeNoticesAreQueuedOncePerCollectionId) {
  // Every call makes a new message object, so duplicates can be recognised only by their id, not
  // by their pointer.
  auto prize = [](int id) {
    auto m = std::make_shared<ServerDataStructures::ServerMessage>();
    m->messageType = "TOURNAMENT_PRIZE";
    m->param1 = "250";
    m->collectMessageId = id;
    return m;
  };
  hub->AddQuickMessage(7, "", "", prize(11));
  hub->AddQuickMessage(7, "", "", prize(11));
  hub->AddQuickMessage(7, "", "", prize(12));
  hub->AddQuickMessage(3, "2");
  hub->AddQuickMessage(3, "2");  // notices without a collection id are never merged
  // Five were added and one dropped: 11, 12 and the two plain notices remain.
  ASSERT_EQ(hub->quickMessageStack.size(), 4u);
  // Marking an id as collected blocks it even though no notice with that id was queued before.
  hub->MarkMessageCollected(13);
  hub->AddQuickMessage(7, "", "", prize(13));
  EXPECT_EQ(hub->quickMessageStack.size(), 4u);
}

TEST_F(PopupTest, ServerMessageReadsItsTypeAndParameters) {
  auto m = ServerDataStructures::ServerMessage::FromJsonText(
      R"({"messageType":"FISH_RECORD","param1":"Pike","param2":"7.5","collectMessageId":9})");
  EXPECT_EQ(m.messageType, "FISH_RECORD");
  EXPECT_EQ(m.param2, "7.5");
  // The text says 9 but the record keeps 0: the collection id is not taken from this text.
  EXPECT_EQ(m.collectMessageId, 0);
  // Unreadable text gives an empty message, so a caller can tell failure by the missing type.
  EXPECT_TRUE(ServerDataStructures::ServerMessage::FromJsonText("not json").messageType.empty());
}

}  // namespace
}  // namespace gamecoretest
