/*
 * Paints a sprite by measuring, at each pixel centre, the signed distance to a few simple forms
 * and blending a colour in where that distance is negative. Paint picks a drawing routine by the
 * sprite's shape string; the routine joins distance functions into one field per colour and passes
 * each to Canvas::Fill. Later fills lie over earlier ones, so their order is part of each picture.
 * Canvas owns the pixels until take() hands them over at the end. Positions are mostly fractions
 * of width and height, with y up, while stroke widths follow the shorter side.
 */
#include "engine/render/ui2d/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/math/Mathf.h"

namespace engine::render {

namespace {

// Signed distances in pixels: negative inside.
float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

float Circle(Vector2 p, Vector2 c, float r) { return Length(p - c) - r; }

// r is the middle of the band, which is twice halfWidth thick: radius 10 with halfWidth 2 covers 8
// to 12.
float Ring(Vector2 p, Vector2 c, float r, float halfWidth) { return std::fabs(Length(p - c) - r) - halfWidth; }

float Box(Vector2 p, Vector2 min, Vector2 max, float radius = 0) {
  Vector2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
  // A radius beyond half the shorter side would make the corner arcs overlap, so it is cut down to
  // that.
  radius = std::min({radius, half.x, half.y});
  // Distances past a core box that is smaller by the radius on every side; taking the radius off
  // again at the end rounds the corners. In a box from 0 to 10 with radius 2, the point (10, 5)
  // gives dx 2 and dy -3, hence 2 - 2 = 0, right on the edge.
  float dx = std::fabs(p.x - c.x) - half.x + radius, dy = std::fabs(p.y - c.y) - half.y + radius;
  float outside = Length({std::max(dx, 0.0f), std::max(dy, 0.0f)});
  return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
  Vector2 pa = p - a, ba = b - a;
  float len = Vector2::Dot(ba, ba);
  // The nearest point is held between a and b, which gives the stroke round ends. When both ends
  // coincide, the stroke becomes a disc about a.
  float h = len > 0 ? Mathf::Clamp01(Vector2::Dot(pa, ba) / len) : 0.0f;
  return Length(pa - ba * h) - halfWidth;
}

// Any simple polygon, convex or not.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
  // Distances stay squared through the loop so that one square root at the end is enough. v needs
  // at least one point.
  float d = Vector2::Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vector2 e = v[j] - v[i], w = p - v[i];
    float h = Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
    Vector2 b = w - e * h;
    d = std::min(d, Vector2::Dot(b, b));
    // Flips the sign for each edge that a horizontal line from p crosses, so an odd count means
    // inside, whichever way the points wind. Comparing with >= at one end and < at the other
    // counts a crossing through a shared corner once.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Close enough to a true distance near the edge, which is all the anti-aliasing needs.
float Ellipse(Vector2 p, Vector2 c, Vector2 radii) {
  // Exact along the shorter axis and too small along the longer: with radii 20 and 10, a point one
  // pixel past the long end measures 0.05 * 10 = 0.5.
  Vector2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
  return (Length(q) - 1.0f) * std::min(radii.x, radii.y);
}

// The smaller distance is negative when either form holds the point, the larger only when both do.
// The sign stays right, though the size may no longer be the true distance to the combined
// outline.
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }  // a without b
float Both(float a, float b) { return std::max(a, b); }

// Pixel buffer with helpers to place points, choose colours and paint fields. It keeps a reference
// to the sprite, so it must not outlive it, and it needs a width and height of at least 1.
class Canvas {
 public:
  Canvas(const ui::Sprite& s, int w, int h) : sprite(s), w_(w), h_(h), pixels_(static_cast<size_t>(w) * h) {
    Color base = col(0);
    for (Color& c : pixels_) c = {base.r, base.g, base.b, 0};
  }
  const ui::Sprite& sprite;
  float W() const { return static_cast<float>(w_); }
  float H() const { return static_cast<float>(h_); }
  // Radii and stroke widths are taken from the shorter side, so circles stay round on a sprite
  // that is not square.
  float m() const { return std::min(W(), H()); }
  // A point given as fractions of the sprite's width and height.
  Vector2 N(float x, float y) const { return {x * W(), y * H()}; }
  Vector2 centre() const { return N(0.5f, 0.5f); }
  Color col(size_t i) const {
    if (i < sprite.colors.size()) return sprite.colors[i];
    if (sprite.colors.empty()) return Color::white();
    // A detail colour that was not given: the body's, darker.
    Color c = sprite.colors[0];
    return {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a};
  }
  // Tells a given colour from one that col() would derive, so that a sprite with one colour gets
  // no rim or outline.
  bool has(size_t i) const { return i < sprite.colors.size(); }

  // Paints `c` over what is there wherever the distance field is inside, with a pixel of soft edge.
  template <class F>
  void Fill(Color c, F&& field) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Half a pixel inside counts as fully covered, exactly on the edge as half, and half a
        // pixel outside as nothing. Sampling at pixel centres makes a form that ends on a pixel
        // border come out sharp.
        float cover = Mathf::Clamp01(0.5f - field(Vector2{x + 0.5f, y + 0.5f}));
        if (cover <= 0) continue;
        Over(pixels_[static_cast<size_t>(y) * w_ + x], c, cover);
      }
  }
  // Line art: an outline of the detail colour around it when one was given, then the body.
  template <class F>
  void Outlined(F&& field, float width) {
    // Taking width off the distance grows the form by that many pixels. The body is then painted
    // over the middle, so a see-through body lets the outline colour show beneath it.
    if (has(1)) Fill(col(1), [&](Vector2 p) { return field(p) - width; });
    Fill(col(0), field);
  }
  // Bands of the colours in order, from the top (horizontal) or from the left; exact to the pixel.
  void Stripes(bool horizontal) {
    // At least one band, so that n - 1 cannot wrap around when no colours are given; col() then
    // supplies white.
    size_t n = std::max<size_t>(1, sprite.colors.size());
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        // Row 0 is the bottom one, so the horizontal case is turned over. With three colours and
        // six rows, the top row gives 0.083 and band 0, the bottom row 0.917 and band 2.
        float t = horizontal ? 1.0f - (y + 0.5f) / H() : (x + 0.5f) / W();
        size_t band = std::min(n - 1, static_cast<size_t>(t * static_cast<float>(n)));
        // Written straight in without blending, so a band's own alpha replaces what was there.
        pixels_[static_cast<size_t>(y) * w_ + x] = col(band);
      }
  }
  // Moves the buffer out, so this has to be the last use of the canvas.
  std::vector<Color> take() { return std::move(pixels_); }

 private:
  // Source-over blending for straight alpha: the colours are weighted by their alphas, then
  // divided by the resulting alpha. An opaque colour at cover 0.5 on an empty pixel keeps its full
  // brightness and gets alpha 0.5.
  static void Over(Color& dst, Color src, float cover) {
    float a = src.a * cover;
    float out = a + dst.a * (1 - a);
    // A result with no alpha would divide by zero; the pixel keeps the colour it had.
    if (out <= 0) return;
    float keep = dst.a * (1 - a);
    dst = {(src.r * a + dst.r * keep) / out, (src.g * a + dst.g * keep) / out, (src.b * a + dst.b * keep) / out, out};
  }
  int w_, h_;
  std::vector<Color> pixels_;
};

const Color kDark{0.08f, 0.08f, 0.1f, 1};

void Cross(Canvas& k) {
  float m = k.m(), in = 0.2f;
  // Both strokes form one field, so the outline runs around the whole cross and does not cut
  // through its middle.
  auto x = [&](Vector2 p) {
    return Union(Segment(p, k.N(in, in), k.N(1 - in, 1 - in), m * 0.09f), Segment(p, k.N(in, 1 - in), k.N(1 - in, in), m * 0.09f));
  };
  k.Outlined(x, m * 0.06f);
}

void RoundedRect(Canvas& k) {
  const Vector4& b = k.sprite.border;
  // 1e9 stands for no border at all, and sides of zero are passed over. Borders of 12, 12, 8 and 8
  // give a radius of 8 * 0.75 = 6; without any, it is a fifth of the shorter side.
  float smallest = 1e9f;
  for (float v : {b.x, b.y, b.z, b.w})
    if (v > 0) smallest = std::min(smallest, v);
  // Inside the nine-slice border, so that the corners keep their shape when the middle stretches.
  float r = smallest < 1e9f ? smallest * 0.75f : k.m() * 0.2f;
  Vector2 lo{0, 0}, hi{k.W(), k.H()};
  if (!k.has(1)) {
    k.Fill(k.col(0), [&](Vector2 p) { return Box(p, lo, hi, r); });
    return;
  }
  // The rim stays at least 1.5 pixels wide on small sprites: 20 pixels would give only 0.9, while
  // 100 give 4.5.
  float t = std::max(1.5f, k.m() * 0.045f);
  Vector2 ilo{t, t}, ihi{k.W() - t, k.H() - t};
  // The rim and the inside do not overlap, so a see-through body shows nothing of the rim beneath it.
  k.Fill(k.col(1), [&](Vector2 p) { return Cut(Box(p, lo, hi, r), Box(p, ilo, ihi, r - t)); });
  // Reducing the radius by the rim's thickness keeps the rim even around the corners. If the rim
  // is thicker than the radius, the value turns negative and Box gives the inside square corners.
  k.Fill(k.col(0), [&](Vector2 p) { return Box(p, ilo, ihi, r - t); });
}

void Star(Canvas& k) {
  std::vector<Vector2> pts;
  float big = k.m() * 0.48f, small = big * 0.42f;
  // Ten corners 36 degrees apart, starting straight up and alternating between the outer and inner
  // radius.
  for (int i = 0; i < 10; ++i) {
    float a = Mathf::PI / 2 + static_cast<float>(i) * Mathf::PI / 5;
    float r = i % 2 == 0 ? big : small;
    pts.push_back(k.centre() + Vector2{std::cos(a), std::sin(a)} * r);
  }
  k.Outlined([&](Vector2 p) { return Polygon(p, pts); }, k.m() * 0.04f);
}

void Fish(Canvas& k) {
  std::vector<Vector2> tail{k.N(0.7f, 0.5f), k.N(0.97f, 0.85f), k.N(0.97f, 0.15f)};
  std::vector<Vector2> fin{k.N(0.32f, 0.72f), k.N(0.5f, 0.95f), k.N(0.56f, 0.7f)};
  std::vector<Vector2> belly{k.N(0.4f, 0.3f), k.N(0.48f, 0.08f), k.N(0.55f, 0.3f)};
  // Tail and fins go first so that the body hides their inner ends; the eye comes last, on top of
  // the body.
  k.Fill(k.col(1), [&](Vector2 p) { return Union(Polygon(p, tail), Union(Polygon(p, fin), Polygon(p, belly))); });
  k.Fill(k.col(0), [&](Vector2 p) { return Ellipse(p, k.N(0.42f, 0.5f), {k.W() * 0.34f, k.H() * 0.33f}); });
  k.Fill(kDark, [&](Vector2 p) { return Circle(p, k.N(0.2f, 0.56f), k.m() * 0.07f); });
}

void Rod(Canvas& k) {
  float m = k.m();
  // The thick grip and the thin rod overlap between 0.3 and 0.36, so no gap shows where they meet.
  k.Fill(k.col(0), [&](Vector2 p) {
    return Union(Segment(p, k.N(0.1f, 0.1f), k.N(0.36f, 0.36f), m * 0.075f), Segment(p, k.N(0.3f, 0.3f), k.N(0.92f, 0.92f), m * 0.04f));
  });
  k.Fill(k.col(1), [&](Vector2 p) {
    float d = Circle(p, k.N(0.3f, 0.22f), m * 0.09f);
    for (float t : {0.5f, 0.66f, 0.8f}) d = Union(d, Ring(p, k.N(t, t), m * 0.05f, m * 0.02f));
    return d;
  });
}

void Reel(Canvas& k) {
  float m = k.m();
  Vector2 c = k.N(0.45f, 0.5f);
  k.Fill(k.col(0), [&](Vector2 p) { return Circle(p, c, m * 0.36f); });
  // The hole in the middle lets the body colour from the first fill show as a hub. The crank is
  // painted across it afterwards, and the knob covers the crank's outer end.
  k.Fill(k.col(1), [&](Vector2 p) { return Cut(Circle(p, c, m * 0.22f), Circle(p, c, m * 0.07f)); });
  k.Fill(k.col(1), [&](Vector2 p) { return Segment(p, c, k.N(0.85f, 0.82f), m * 0.04f); });
  k.Fill(k.col(0), [&](Vector2 p) { return Circle(p, k.N(0.85f, 0.82f), m * 0.08f); });
}

void Spool(Canvas& k) {
  float m = k.m();
  k.Fill(k.col(0), [&](Vector2 p) { return Box(p, k.N(0.2f, 0.25f), k.N(0.8f, 0.75f), m * 0.04f); });
  k.Fill(k.col(1), [&](Vector2 p) {
    // The end plates reach slightly over the box, to 0.22 against its 0.2, so the pieces join
    // without a seam.
    float d = Union(Box(p, k.N(0.12f, 0.1f), k.N(0.22f, 0.9f), m * 0.03f), Box(p, k.N(0.78f, 0.1f), k.N(0.88f, 0.9f), m * 0.03f));
    for (float y : {0.38f, 0.5f, 0.62f}) d = Union(d, Segment(p, k.N(0.24f, y), k.N(0.76f, y), m * 0.012f));
    return d;
  });
}

void Float(Canvas& k) {
  float m = k.m();
  Vector2 c = k.N(0.5f, 0.45f), radii{k.W() * 0.17f, k.H() * 0.3f};
  k.Fill(kDark, [&](Vector2 p) { return Segment(p, k.N(0.5f, 0.05f), k.N(0.5f, 0.97f), m * 0.02f); });
  k.Fill(k.col(1), [&](Vector2 p) { return Ellipse(p, c, radii); });
  // c.y - p.y is negative above the centre, so this recolours just the upper half of the ellipse
  // below it.
  k.Fill(k.col(0), [&](Vector2 p) { return Both(Ellipse(p, c, radii), c.y - p.y); });
  k.Fill(k.col(0), [&](Vector2 p) { return Segment(p, k.N(0.5f, 0.74f), k.N(0.5f, 0.95f), m * 0.035f); });
}

void Feeder(Canvas& k) {
  float m = k.m();
  Vector2 lo = k.N(0.22f, 0.12f), hi = k.N(0.78f, 0.82f);
  float t = m * 0.07f;
  k.Fill(k.col(1), [&](Vector2 p) { return Box(p, lo, hi, m * 0.08f); });
  k.Fill(k.col(0), [&](Vector2 p) {
    // Subtracting the inner box leaves a frame. The bars and the ring join the same field, so a
    // see-through colour does not darken where they cross.
    float d = Cut(Box(p, lo, hi, m * 0.08f), Box(p, lo + Vector2{t, t}, hi - Vector2{t, t}, m * 0.02f));
    for (float x : {0.41f, 0.59f}) d = Union(d, Segment(p, k.N(x, 0.14f), k.N(x, 0.8f), m * 0.025f));
    d = Union(d, Segment(p, k.N(0.24f, 0.47f), k.N(0.76f, 0.47f), m * 0.025f));
    return Union(d, Ring(p, k.N(0.5f, 0.9f), m * 0.07f, m * 0.025f));
  });
}

void Weight(Canvas& k) {
  float m = k.m();
  // On a square sprite the triangle's base lies within the circle, so the two merge into a drop.
  std::vector<Vector2> top{k.N(0.5f, 0.92f), k.N(0.25f, 0.42f), k.N(0.75f, 0.42f)};
  k.Fill(k.col(0), [&](Vector2 p) { return Union(Circle(p, k.N(0.5f, 0.38f), m * 0.28f), Polygon(p, top)); });
  k.Fill(k.col(1), [&](Vector2 p) { return Circle(p, k.N(0.4f, 0.44f), m * 0.07f); });
}

void Hook(Canvas& k) {
  float m = k.m(), hw = m * 0.045f;
  Vector2 bend = k.N(0.43f, 0.4f);
  auto hook = [&](Vector2 p) {
    float d = Segment(p, k.N(0.58f, 0.84f), k.N(0.58f, 0.4f), hw);
    // Only the half of the ring below the bend's centre is kept. On a square sprite its ends fall
    // at 0.43 + 0.15 = 0.58 and 0.43 - 0.15 = 0.28, where the straight pieces begin.
    d = Union(d, Both(Ring(p, bend, m * 0.15f, hw), p.y - bend.y));
    d = Union(d, Segment(p, k.N(0.28f, 0.4f), k.N(0.3f, 0.58f), hw));
    d = Union(d, Segment(p, k.N(0.3f, 0.58f), k.N(0.36f, 0.5f), hw * 0.8f));
    return Union(d, Ring(p, k.N(0.58f, 0.89f), m * 0.05f, hw * 0.7f));
  };
  k.Outlined(hook, m * 0.03f);
}

void Worm(Canvas& k) {
  float m = k.m();
  // A point along the curved middle line for t from 0 to 1, with a little over one full wave
  // across the sprite.
  auto at = [&](float t) { return k.N(0.12f + 0.76f * t, 0.5f + 0.17f * std::sin(t * 2.2f * Mathf::PI)); };
  auto body = [&](Vector2 p, float hw) {
    float d = 1e9f;
    // Twelve straight pieces follow the curve; their round ends overlap and hide the joints.
    for (int i = 0; i < 12; ++i) d = Union(d, Segment(p, at(i / 12.0f), at((i + 1) / 12.0f), hw));
    return d;
  };
  k.Fill(k.col(0), [&](Vector2 p) { return body(p, m * 0.08f); });
  k.Fill(k.col(1), [&](Vector2 p) {
    float d = 1e9f;
    for (float t : {0.3f, 0.36f, 0.42f}) d = Union(d, Circle(p, at(t), m * 0.05f));
    return d;
  });
}

void Lure(Canvas& k) {
  float m = k.m();
  Vector2 c = k.N(0.42f, 0.55f);
  k.Fill(k.col(0), [&](Vector2 p) { return Ellipse(p, c, {k.W() * 0.3f, k.H() * 0.18f}); });
  k.Fill(k.col(1), [&](Vector2 p) {
    // The second term is a level strip 0.05 of the shorter side above and below the centre,
    // clipped here to the body's ellipse.
    float d = Both(Ellipse(p, c, {k.W() * 0.3f, k.H() * 0.18f}), std::fabs(p.y - c.y) - m * 0.05f);
    d = Union(d, Segment(p, k.N(0.72f, 0.55f), k.N(0.84f, 0.4f), m * 0.025f));
    return Union(d, Both(Ring(p, k.N(0.8f, 0.32f), m * 0.08f, m * 0.025f), p.y - k.N(0, 0.32f).y));
  });
}

void Groundbait(Canvas& k) {
  float m = k.m();
  k.Fill(k.col(0), [&](Vector2 p) { return Circle(p, k.N(0.5f, 0.45f), m * 0.38f); });
  const Vector2 specks[] = {{0.35f, 0.55f}, {0.55f, 0.65f}, {0.62f, 0.4f}, {0.42f, 0.32f}, {0.5f, 0.5f},
                            {0.3f, 0.4f},  {0.68f, 0.55f}, {0.48f, 0.22f}, {0.58f, 0.28f}};
  k.Fill(k.col(1), [&](Vector2 p) {
    float d = 1e9f;
    for (Vector2 s : specks) d = Union(d, Circle(p, k.N(s.x, s.y), m * 0.04f));
    return d;
  });
}

// Both variants share the forked body; band chooses between a strap with a pouch and a ground
// spike with round tips.
void Fork(Canvas& k, bool band) {
  float m = k.m(), hw = m * 0.055f;
  Vector2 joint = k.N(0.5f, 0.52f), left = k.N(0.25f, 0.88f), right = k.N(0.75f, 0.88f);
  k.Fill(k.col(0), [&](Vector2 p) {
    float d = Segment(p, k.N(0.5f, 0.12f), joint, hw);
    return Union(d, Union(Segment(p, joint, left, hw), Segment(p, joint, right, hw)));
  });
  if (band) {
    Vector2 pouch = k.N(0.5f, 0.64f);
    k.Fill(k.col(1), [&](Vector2 p) {
      return Union(Union(Segment(p, left, pouch, m * 0.02f), Segment(p, right, pouch, m * 0.02f)), Circle(p, pouch, m * 0.05f));
    });
  } else {
    std::vector<Vector2> spike{k.N(0.44f, 0.14f), k.N(0.56f, 0.14f), k.N(0.5f, 0.02f)};
    k.Fill(k.col(1), [&](Vector2 p) {
      return Union(Polygon(p, spike), Union(Circle(p, left, m * 0.06f), Circle(p, right, m * 0.06f)));
    });
  }
}

void Bell(Canvas& k) {
  float m = k.m();
  std::vector<Vector2> body{k.N(0.3f, 0.62f), k.N(0.7f, 0.62f), k.N(0.84f, 0.26f), k.N(0.16f, 0.26f)};
  // Painted first, so the bell's rim covers its upper part and it seems to hang from inside.
  k.Fill(k.col(1), [&](Vector2 p) { return Circle(p, k.N(0.5f, 0.18f), m * 0.09f); });
  k.Fill(k.col(0), [&](Vector2 p) {
    float d = Union(Circle(p, k.N(0.5f, 0.62f), m * 0.2f), Polygon(p, body));
    d = Union(d, Box(p, k.N(0.12f, 0.22f), k.N(0.88f, 0.3f), m * 0.03f));
    return Union(d, Ring(p, k.N(0.5f, 0.86f), m * 0.06f, m * 0.02f));
  });
}

void KeepNet(Canvas& k) {
  float m = k.m();
  Vector2 lo = k.N(0.2f, 0.08f), hi = k.N(0.8f, 0.92f);
  k.Fill(k.col(0), [&](Vector2 p) { return Box(p, lo, hi, m * 0.12f); });
  k.Fill(k.col(1), [&](Vector2 p) {
    float d = 1e9f;
    // Each line is an endless strip at a fixed fraction of the sprite, so it needs the clipping
    // below to stay within the net.
    for (float y = 0.2f; y < 0.9f; y += 0.14f) d = Union(d, std::fabs(p.y - y * k.H()) - m * 0.015f);
    for (float x = 0.35f; x < 0.8f; x += 0.15f) d = Union(d, std::fabs(p.x - x * k.W()) - m * 0.015f);
    // Adding to the box's distance shrinks it: at 100 pixels the mesh stops 4 pixels short of the
    // edge and leaves a plain border of the body colour.
    return Both(d, Box(p, lo, hi, m * 0.12f) + m * 0.04f);
  });
}

void Sonar(Canvas& k) {
  float m = k.m();
  Vector2 lo = k.N(0.1f, 0.12f), hi = k.N(0.9f, 0.88f), src = k.N(0.5f, 0.2f);
  k.Fill(k.col(0), [&](Vector2 p) { return Box(p, lo, hi, m * 0.1f); });
  k.Fill(k.col(1), [&](Vector2 p) {
    float arcs = Union(Ring(p, src, m * 0.22f, m * 0.025f), Ring(p, src, m * 0.42f, m * 0.025f));
    // Clips the rings to the case drawn in by 0.06 of the shorter side, so the waves stay on the
    // screen and off its frame.
    arcs = Both(arcs, Box(p, lo, hi, m * 0.1f) + m * 0.06f);
    return Union(arcs, Union(Circle(p, src, m * 0.05f), Ellipse(p, k.N(0.64f, 0.66f), {m * 0.08f, m * 0.045f})));
  });
}

void Coin(Canvas& k) {
  float m = k.m();
  k.Fill(k.col(0), [&](Vector2 p) { return Circle(p, k.centre(), m * 0.46f); });
  k.Fill(k.col(1), [&](Vector2 p) {
    return Union(Ring(p, k.centre(), m * 0.34f, m * 0.035f), Box(p, k.N(0.45f, 0.32f), k.N(0.55f, 0.68f), m * 0.03f));
  });
}

void Lock(Canvas& k) {
  float m = k.m();
  Vector2 arc = k.N(0.5f, 0.58f);
  // The shackle goes first because its legs run down to 0.45, behind the case that reaches up to
  // 0.56. The keyhole uses the same colour but has to follow the case to be seen.
  k.Fill(k.col(1), [&](Vector2 p) {
    float d = Both(Ring(p, arc, m * 0.2f, m * 0.06f), arc.y - p.y);
    return Union(d, Union(Segment(p, k.N(0.3f, 0.58f), k.N(0.3f, 0.45f), m * 0.06f), Segment(p, k.N(0.7f, 0.58f), k.N(0.7f, 0.45f), m * 0.06f)));
  });
  k.Fill(k.col(0), [&](Vector2 p) { return Box(p, k.N(0.18f, 0.08f), k.N(0.82f, 0.56f), m * 0.06f); });
  k.Fill(k.col(1), [&](Vector2 p) {
    return Union(Circle(p, k.N(0.5f, 0.36f), m * 0.065f), Segment(p, k.N(0.5f, 0.36f), k.N(0.5f, 0.2f), m * 0.03f));
  });
}

}  // namespace

std::vector<Color> SpritePainter::Paint(const ui::Sprite& sprite, int width, int height) {
  // Sizes below 1 are raised to 1, so the result holds at least one pixel and can be larger than
  // width * height as passed in.
  width = std::max(1, width);
  height = std::max(1, height);
  Canvas k(sprite, width, height);
  // Shape strings have to match exactly, case included, and do not always resemble the routine's
  // name: "line" draws Spool and "bait" draws Worm.
  std::string_view s = sprite.shape;
  float m = k.m();
  Vector2 c = k.centre();
  if (s == "rect") {
    k.Fill(k.col(0), [&](Vector2 p) { return Box(p, {0, 0}, {k.W(), k.H()}); });
  } else if (s == "roundedRect") {
    RoundedRect(k);
  } else if (s == "circle") {
    // The half pixel held back leaves room for the soft edge, which would otherwise be cut flat at
    // the sprite's sides.
    float r = m * 0.5f - 0.5f;
    if (k.has(1)) {
      float t = std::max(1.5f, m * 0.06f);
      // Rim and body share an edge without overlapping, so a see-through body keeps its own
      // colour.
      k.Fill(k.col(1), [&](Vector2 p) { return Cut(Circle(p, c, r), Circle(p, c, r - t)); });
      k.Fill(k.col(0), [&](Vector2 p) { return Circle(p, c, r - t); });
    } else {
      k.Fill(k.col(0), [&](Vector2 p) { return Circle(p, c, r); });
    }
  } else if (s == "ring") {
    k.Fill(k.col(0), [&](Vector2 p) { return Ring(p, c, m * 0.39f, m * 0.1f); });
  } else if (s == "triangle") {
    std::vector<Vector2> t{k.N(0.08f, 0.12f), k.N(0.92f, 0.12f), k.N(0.5f, 0.9f)};
    k.Outlined([&](Vector2 p) { return Polygon(p, t); }, m * 0.04f);
  } else if (s == "diamond") {
    std::vector<Vector2> d{k.N(0.5f, 0.04f), k.N(0.96f, 0.5f), k.N(0.5f, 0.96f), k.N(0.04f, 0.5f)};
    k.Outlined([&](Vector2 p) { return Polygon(p, d); }, m * 0.04f);
  } else if (s == "star") {
    Star(k);
  } else if (s == "check") {
    k.Outlined([&](Vector2 p) {
      return Union(Segment(p, k.N(0.18f, 0.52f), k.N(0.4f, 0.28f), m * 0.08f), Segment(p, k.N(0.4f, 0.28f), k.N(0.84f, 0.76f), m * 0.08f));
    }, m * 0.05f);
  } else if (s == "arrow") {
    std::vector<Vector2> head{k.N(0.48f, 0.16f), k.N(0.92f, 0.5f), k.N(0.48f, 0.84f)};
    k.Outlined([&](Vector2 p) { return Union(Segment(p, k.N(0.12f, 0.5f), k.N(0.55f, 0.5f), m * 0.1f), Polygon(p, head)); },
               m * 0.05f);
  } else if (s == "fish") {
    Fish(k);
  } else if (s == "hstripes" || s == "vstripes") {
    k.Stripes(s == "hstripes");
  } else if (s == "rod") {
    Rod(k);
  } else if (s == "reel") {
    Reel(k);
  } else if (s == "line") {
    Spool(k);
  } else if (s == "float") {
    Float(k);
  } else if (s == "feeder") {
    Feeder(k);
  } else if (s == "weight") {
    Weight(k);
  } else if (s == "hook") {
    Hook(k);
  } else if (s == "bait") {
    Worm(k);
  } else if (s == "lure") {
    Lure(k);
  } else if (s == "groundbait") {
    Groundbait(k);
  } else if (s == "rodSupport" || s == "slingshot") {
    Fork(k, s == "slingshot");
  } else if (s == "bell") {
    Bell(k);
  } else if (s == "keepNet") {
    KeepNet(k);
  } else if (s == "sonar") {
    Sonar(k);
  } else if (s == "coin") {
    Coin(k);
  } else if (s == "lock") {
    Lock(k);
  } else if (s == "polygon" && sprite.points.size() >= 3) {
    // Authored points are fractions of the sprite's size. With fewer than three of them the shape
    // drops through to the cross.
    std::vector<Vector2> corners;
    for (Vector2 f : sprite.points) corners.push_back(k.N(f.x, f.y));
    k.Outlined([&](Vector2 p) { return Polygon(p, corners); }, std::max(1.5f, m * 0.015f));
  } else {
    Cross(k);  // "cross", and whatever shape this painter does not know
  }
  return k.take();
}

}  // namespace engine::render
