// Message boxes: stacking and option codes. Notices: the queue and the prize notice's collection.
#include "game/core/MessageBox.h"
#include "game/core/QuickMessagePopup.h"
#include "tests/game/core/GameCoreFixture.h"

namespace gamecoretest {
namespace {

// Stands in for the tutorial's registration with the hub, recording what the boxes ask of it.
class TutorialProbe : public engine::Component, public TutorialLink {
 public:
  std::vector<std::string> calls;
  void StartTutorial() override { calls.push_back("start"); }
  void CloseTutorial() override { calls.push_back("close"); }
};

class SceneFlowProbe : public engine::Component, public SceneFlowLink {
 public:
  std::vector<std::string> opened;
  void LoadScene(const std::string& name) override { opened.push_back(name); }
};

class GameResetProbe : public engine::Component, public GameResetLink {
 public:
  int resets = 0;
  void ResetGame() override { ++resets; }
};

class PopupTest : public GameCoreTest {
 protected:
  void SetUp() override {
    GameCoreTest::SetUp();
    canvas = engine::GameObject::Create("Canvas")->transform();
  }
  static bool Alive(const engine::Ref<MessageBox>& box) { return box.get() && !box->closing(); }
  engine::Transform* canvas = nullptr;
};

TEST_F(PopupTest, AQuestionIsNeverClosedByANewerBox) {
  engine::Ref<MessageBox> question = hub->ShowMessageBoxWithOptions("Q", "START_TUTORIAL", "CLOSE_TUTORIAL", canvas);
  ASSERT_TRUE(question.get());
  EXPECT_TRUE(question->optionsPanel->activeSelf());
  EXPECT_FALSE(question->closeText->activeSelf());
  engine::Ref<MessageBox> plain = hub->ShowMessageBox("A", canvas);
  EXPECT_TRUE(Alive(question));
  EXPECT_TRUE(Alive(plain));
  EXPECT_EQ(hub->currentMessageBox.get(), plain.get());

  engine::Ref<MessageBox> newer = hub->ShowMessageForMoreInfoBox("B", canvas);
  EXPECT_FALSE(Alive(plain));
  env.Step();
  EXPECT_EQ(plain.get(), nullptr);
  EXPECT_TRUE(Alive(question));
  EXPECT_EQ(newer->text(), "B");
}

TEST_F(PopupTest, OptionCodesActOnTheTutorialAndCloseTheBox) {
  auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<TutorialProbe>();
  auto* flow = engine::GameObject::Create("Flow")->AddComponent<SceneFlowProbe>();
  hub->SetTutorialManager(tutorial);
  hub->SetSceneFlowLink(flow);
  struct Case {
    const char* yes;
    const char* no;
    bool pressYes;
    std::vector<std::string> tutorialCalls;
    bool closes;
    std::vector<std::string> scenes;
  };
  const Case cases[] = {
      {"START_TUTORIAL", "CLOSE_TUTORIAL", true, {"start"}, true, {}},
      {"START_TUTORIAL", "CLOSE_TUTORIAL", false, {"close"}, true, {}},
      {"", "START_TUTORIAL", false, {}, false, {}},
      {"CLOSE_TUTORIAL", "", true, {"close"}, true, {}},
      {"CLOSE_TUTORIAL", "", false, {}, true, {}},
      {"YES_EXIT_TUT_MENU", "", true, {"close"}, true, {"Main Scene"}},
      {"", "YES_EXIT_TUT_MENU", false, {}, false, {}},
      {"SOMETHING_ELSE", "", true, {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pressYes ? "yes on " : "no on ") + (c.pressYes ? c.yes : c.no));
    tutorial->calls.clear();
    flow->opened.clear();
    engine::Ref<MessageBox> box = hub->ShowMessageBoxWithOptions("Q", c.yes, c.no, canvas);
    ASSERT_TRUE(box.get());
    if (c.pressYes) box->YesButtonOption();
    else box->NoButtonOption();
    EXPECT_EQ(tutorial->calls, c.tutorialCalls);
    EXPECT_EQ(!Alive(box), c.closes);
    EXPECT_EQ(flow->opened, c.scenes);
    env.Step();
  }
}

TEST_F(PopupTest, TutorialCodesAfterTheTutorialIsGoneOnlyCloseTheBox) {
  auto* tutorialObject = engine::GameObject::Create("Tutorial");
  auto* flow = engine::GameObject::Create("Flow")->AddComponent<SceneFlowProbe>();
  hub->SetTutorialManager(tutorialObject->AddComponent<TutorialProbe>());
  hub->SetSceneFlowLink(flow);
  std::vector<engine::Ref<MessageBox>> boxes;
  for (const char* code : {"START_TUTORIAL", "CLOSE_TUTORIAL", "YES_EXIT_TUT_MENU"})
    boxes.push_back(hub->ShowMessageBoxWithOptions("Q", code, "", canvas));
  engine::DestroyImmediate(tutorialObject);
  ASSERT_EQ(hub->GetTutorial(), nullptr);
  for (auto& box : boxes) {
    box->YesButtonOption();
    EXPECT_FALSE(Alive(box));
  }
  EXPECT_TRUE(flow->opened.empty());
}

TEST_F(PopupTest, RestoreGameWithoutTheResetKeepsTheProfile) {
  profile->lastPlayingSceneName = "HomeLocationScene";
  engine::Ref<MessageBox> box = hub->ShowMessageBoxWithOptions("Q", "RESTORE_GAME", "RESTORE_GAME", canvas);
  box->NoButtonOption();
  EXPECT_TRUE(Alive(box));
  box->YesButtonOption();
  EXPECT_FALSE(Alive(box));
  EXPECT_EQ(profile->lastPlayingSceneName, "HomeLocationScene");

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
  size_t objects = engine::World::current().objectCount();
  EXPECT_EQ(hub->ShowMessageBox("lost", nullptr), nullptr);
  EXPECT_EQ(engine::World::current().objectCount(), objects);
  EXPECT_TRUE(Alive(open));
  // The coin offers look for the canvas themselves.
  hub->ShowOfferCoinsGoldPopup();
  EXPECT_EQ(engine::World::current().objectCount(), objects);
}

TEST_F(PopupTest, PrizeNoticesAreQueuedOncePerCollectionId) {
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
  ASSERT_EQ(hub->quickMessageStack.size(), 4u);
  hub->MarkMessageCollected(13);
  hub->AddQuickMessage(7, "", "", prize(13));
  EXPECT_EQ(hub->quickMessageStack.size(), 4u);
}

TEST_F(PopupTest, ServerMessageReadsItsTypeAndParameters) {
  auto m = ServerDataStructures::ServerMessage::FromJsonText(
      R"({"messageType":"FISH_RECORD","param1":"Pike","param2":"7.5","collectMessageId":9})");
  EXPECT_EQ(m.messageType, "FISH_RECORD");
  EXPECT_EQ(m.param2, "7.5");
  EXPECT_EQ(m.collectMessageId, 0);
  EXPECT_TRUE(ServerDataStructures::ServerMessage::FromJsonText("not json").messageType.empty());
}

}  // namespace
}  // namespace gamecoretest
