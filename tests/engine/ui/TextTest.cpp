/*
 * Covers rich text from markup to placed lines. The parser tests need no engine: they turn markup
 * into runs, flatten those with Simplify and compare them as strings built by Describe, so that a
 * failure prints readably. The TextTest cases put a Text on a canvas with fixed character metrics,
 * which makes each wrap point, size and offset simple arithmetic. They read lines right after a
 * change without a refresh, so the text must bring its lines up to date when asked.
 */
#include "UiTestSupport.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;
using uitest::UiTest;

namespace {

struct Run {
  std::string text;
  bool bold = false, italic = false, colored = false;
  std::string hex;  // when coloured
  // Matches the size the parser gives when it is passed a default style, so rows without a size
  // tag can leave it out.
  float size = 14;
};

// The hex is filled in only for coloured runs, so the colour of an uncoloured run never takes part
// in a comparison.
std::vector<Run> Simplify(const std::vector<TextRun>& runs) {
  std::vector<Run> out;
  for (auto& r : runs)
    out.push_back({r.text, r.style.bold, r.style.italic, r.style.colored, r.style.colored ? r.style.color.ToHex() : "",
                   r.style.size});
  return out;
}

// Gives "[Big b 14][ fish 14]" for a bold word and a plain one. Sizes are cut to whole numbers, so
// a difference in the fraction would not show, and no runs give an empty string.
std::string Describe(const std::vector<Run>& runs) {
  std::string s;
  for (auto& r : runs)
    s += "[" + r.text + (r.bold ? " b" : "") + (r.italic ? " i" : "") + (r.colored ? " #" + r.hex : "") + " " +
         std::to_string(static_cast<int>(r.size)) + "]";
  return s;
}

struct ParseCase {
  const char* markup;
  std::vector<Run> runs;
};

TEST(RichTextTest, TagsMakeRunsAndAnythingElseShowsAsWritten) {
  // A tag that is unknown, malformed or closes nothing stays in the text, and an unclosed one
  // lasts to the end. In the "nope" row the closing tag shows as well, since the opening one was
  // refused. The hex has six digits, so the half-transparent row checks the colour but not its
  // alpha.
  const ParseCase cases[] = {
      {"<b>Big</b> fish", {{"Big", true}, {" fish"}}},
      {"<i>it</i>", {{"it", false, true}}},
      {"<color=#FF0000>red</color> plain", {{"red", false, false, true, "FF0000"}, {" plain"}}},
      {"<color=#00FF0080>half</color>", {{"half", false, false, true, "00FF00"}}},
      {"<color=orange>open to the end", {{"open to the end", false, false, true, "FFA500"}}},
      {"<color=\"#0000FF\">quoted</color>", {{"quoted", false, false, true, "0000FF"}}},
      {"<size=30>big</size>small", {{"big", false, false, false, "", 30}, {"small"}}},
      {"<b><i>both</i></b>", {{"both", true, true}}},
      {"<b>x</i>", {{"x</i>", true}}},
      {"</b>closing nothing", {{"</b>closing nothing"}}},
      {"<color=nope>x</color>", {{"<color=nope>x</color>"}}},
      {"<size=-3>x", {{"<size=-3>x"}}},
      {"<u>under</u>", {{"<u>under</u>"}}},
      {"a < b > c", {{"a < b > c"}}},
      {"&lt;b&gt; &amp; &copy;", {{"<b> & &copy;"}}},
      {"", {}},
  };
  for (auto& c : cases) {
    auto got = Simplify(RichText::Parse(c.markup, {}));
    EXPECT_EQ(Describe(got), Describe(c.runs)) << c.markup;
  }
}

TEST(RichTextTest, EscapedOutsideTextShowsAsWrittenAndCannotAddTags) {
  // Names that would open a tag, close the line's colour early, or change when decoded: "a&lt;b"
  // must come out as typed, so the ampersand needs escaping too.
  const std::string names[] = {"<color=red>Hacker</color>", "</color><b>bold", "a&lt;b", "<size=90>", "<<>>&"};
  for (const std::string& name : names) {
    std::string line = "<color=#FFD700>" + RichText::Escape(name) + "</color> caught a pike";
    auto runs = RichText::Parse(line, {});
    // One run for the name and one for the rest: a third would mean that part of the name was read
    // as a tag.
    ASSERT_EQ(runs.size(), 2u) << name;
    EXPECT_EQ(runs[0].text, name);
    EXPECT_TRUE(runs[0].style.colored);
    EXPECT_EQ(runs[0].style.color.ToHex(), "FFD700") << "the name takes the line's colour, not its own";
    EXPECT_FALSE(runs[0].style.bold);
    EXPECT_EQ(runs[0].style.size, 14);
    EXPECT_EQ(runs[1].text, " caught a pike");
    EXPECT_FALSE(runs[1].style.colored);
    EXPECT_EQ(RichText::Strip(line), name + " caught a pike");
  }
}

class TextTest : public UiTest {
 protected:
  // Makes a new canvas on each call. The label gets no image, so the text is its only graphic.
  Text* MakeText(float width, float height, const char* content) {
    auto* g = Box("Label", MakeCanvas(), 0, 0, width, height, /*image=*/false);
    auto* t = g->AddComponent<Text>();
    t->SetFontSize(10);  // fixed metrics: 5 wide, lines 12 apart
    t->SetText(content);
    return t;
  }
  // A line is stored in pieces, one for each stretch of a single style, and they are joined here
  // to compare whole lines.
  static std::vector<std::string> LineTexts(const Text* t) {
    std::vector<std::string> out;
    for (auto& l : t->lines()) {
      std::string s;
      for (auto& p : l.pieces) s += p.text;
      out.push_back(s);
    }
    return out;
  }
};

TEST_F(TextTest, LinesWrapAtSpacesAndInsideLongWords) {
  Text* t = MakeText(60, 200, "hello world foo");
  // A width of 60 holds 12 characters: "hello world" takes 11, and "foo" no longer fits. The space
  // at the break belongs to neither line.
  EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"hello world", "foo"}));
  // Preferred width is that of the unwrapped text, 15 * 5, whatever the box allows.
  EXPECT_EQ(t->preferredWidth(), 75.0f);
  t->rectTransform()->SetSizeDelta({30, 200});
  EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"hello", "world", "foo"}));
  EXPECT_EQ(t->preferredHeight(), 36.0f);
  t->SetText("abcdefghij\nx");
  // Six characters fit in 30, so the long word is cut after "abcdef", while the newline always
  // breaks.
  EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"abcdef", "ghij", "x"}));
  t->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
  EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"abcdefghij", "x"}));
  // Lines that do not fit the height are left out unless the text may overflow.
  t->rectTransform()->SetSizeDelta({30, 20});
  // A height of 20 has room for one line of 12; two would need 24.
  EXPECT_EQ(LineTexts(t), (std::vector<std::string>{"abcdefghij"}));
  t->SetVerticalOverflow(Text::VerticalOverflow::Overflow);
  EXPECT_EQ(t->lines().size(), 2u);
}

TEST_F(TextTest, AlignmentPlacesLinesAndRunsKeepTheirStyles) {
  Text* t = MakeText(100, 100, "ab <color=#FF0000>cd</color>");
  t->SetAlignment(Text::Alignment::MiddleCenter);
  ASSERT_EQ(t->lines().size(), 1u);
  const auto& line = t->lines()[0];
  EXPECT_EQ(line.width, 25.0f);
  // Centred across by (100 - 25) / 2 = 37.5 and down by (100 - 12) / 2 = 44.
  EXPECT_EQ(line.x, 37.5f);
  EXPECT_EQ(line.top, 44.0f);
  ASSERT_EQ(line.pieces.size(), 2u);
  EXPECT_EQ(line.pieces[1].text, "cd");
  // The first piece is "ab " with its space, so "cd" starts 3 * 5 = 15 further on.
  EXPECT_EQ(line.pieces[1].x, 52.5f);
  t->SetColor({1, 1, 1, 0.5f});
  EXPECT_EQ(t->RunColor(line.pieces[0].run), (Color{1, 1, 1, 0.5f}));
  // The tag replaces the text's colour but not its transparency, so fading a label fades its
  // coloured parts too.
  EXPECT_EQ(t->RunColor(line.pieces[1].run), (Color{1, 0, 0, 0.5f}));
  t->SetRichText(false);
  // With rich text off, the tags are ordinary characters and are shown.
  EXPECT_EQ(t->displayedText(), "ab <color=#FF0000>cd</color>");
}

}  // namespace
