#pragma once
// Text measurement for layout. Headless, every character advances by half the font size; a renderer
// installs its fonts' own metrics (UiSystem::SetFontMetrics) so layout matches what it draws.
namespace engine::ui {

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual float Advance(char32_t c, float size, bool bold, bool italic) const = 0;
  // Distance from one line's baseline to the next at line spacing 1.
  virtual float LineHeight(float size) const = 0;
};

class FixedAdvanceMetrics final : public FontMetrics {
 public:
  float Advance(char32_t c, float size, bool, bool) const override { return c == U'\n' ? 0.0f : size * 0.5f; }
  float LineHeight(float size) const override { return size * 1.2f; }
};

}  // namespace engine::ui
