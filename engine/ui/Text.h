#pragma once
// Interface text: marked-up runs (see RichText), laid out in lines inside the element's rectangle with the
// font metrics of the interface system. A renderer draws the pieces of each line at their places; layout
// groups and size fitters read its preferred size.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

class Text final : public Graphic, public LayoutSource {
 public:
  enum class Alignment {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
  };
  enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
  enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
  enum class VerticalOverflow { Truncate = 0, Overflow = 1 };

  // A stretch of one run inside a line; x from the rectangle's left edge.
  struct Piece {
    size_t run;
    std::string text;
    float x;
    float width;
  };
  struct Line {
    float x = 0;       // from the rectangle's left edge
    float top = 0;     // from the rectangle's top edge, downwards
    float width = 0;
    float height = 0;  // line height at the line's largest size, times the line spacing
    std::vector<Piece> pieces;
  };

  ENGINE_TYPE_NAME("Text")
  void Visit(FieldVisitor& v) override;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // The text a reader sees, without the markup.
  std::string displayedText() const;

  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s);
  Alignment alignment() const { return alignment_; }
  void SetAlignment(Alignment a);
  bool richText() const { return richText_; }
  void SetRichText(bool v);
  HorizontalOverflow horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalOverflow o);
  VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalOverflow o);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  // The font a renderer draws with, by name.
  const std::string& font() const { return font_; }
  void SetFont(std::string font);

  const std::vector<TextRun>& runs() const;
  // A run's colour to draw: its own, or the component's, times the state tint and alphas.
  Color RunColor(size_t run) const;
  // Lines as they fit the rectangle now.
  const std::vector<Line>& lines() const;
  float preferredWidth() const;
  // At the rectangle's current width.
  float preferredHeight() const;

  LayoutSizes LayoutAlong(int axis) override;

 private:
  void Invalidate();
  std::vector<Line> Layout(float width, bool wrap) const;

  std::string text_;
  float fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  Alignment alignment_ = Alignment::UpperLeft;
  bool richText_ = true;
  HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow_ = VerticalOverflow::Truncate;
  float lineSpacing_ = 1;
  std::string font_ = "DejaVuSans";

  mutable bool parsed_ = false;
  mutable std::vector<TextRun> runs_;
  mutable bool laidOut_ = false;
  mutable Vector2 laidOutFor_;
  mutable const void* laidOutMetrics_ = nullptr;
  mutable std::vector<Line> lines_;
};

}  // namespace engine::ui
