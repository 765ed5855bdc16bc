// Makes the game's intro clip, data/video/Intro.mp4: a few seconds of sunrise over a lake with a bobbing
// float and the title, drawn by hand here and encoded as MPEG-4 video. Run it again after changing the look:
//   build/engine/render/make_intro_clip data/video/Intro.mp4
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/ui2d/GlyphAtlas.h"
#include "engine/render/ui2d/TextLayout.h"

using namespace engine;
using namespace engine::render;

namespace {

// The last of the 75 frames is drawn at 2.96 s. Both sides must stay even, as YUV 4:2:0 halves its
// colour planes each way.
constexpr int kW = 480, kH = 270, kFps = 25, kFrames = 3 * kFps;

// Eases from 0 at a to 1 at b. With a above b it falls as x grows: Smooth(26, 18, 22) gives 0.5.
// The two must differ, as their distance is the divisor.
float Smooth(float a, float b, float x) {
  float t = Mathf::Clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

struct Canvas {
  std::vector<uint8_t> px = std::vector<uint8_t>(kW * kH * 4);
  // Points outside the picture are dropped, so shapes may hang over the edge. Channels and a must
  // stay within 0 to 1, or the result may not fit a byte.
  void Blend(int x, int y, Color c, float a) {
    if (x < 0 || y < 0 || x >= kW || y >= kH || a <= 0) return;
    uint8_t* p = &px[(static_cast<size_t>(y) * kW + x) * 4];  // top row first
    p[0] = static_cast<uint8_t>(p[0] + (c.r * 255 - p[0]) * a);
    p[1] = static_cast<uint8_t>(p[1] + (c.g * 255 - p[1]) * a);
    p[2] = static_cast<uint8_t>(p[2] + (c.b * 255 - p[2]) * a);
    p[3] = 255;
  }
};

void DrawFrame(Canvas& c, int frame, GlyphAtlas& atlas, const TextLayout& title) {
  float t = static_cast<float>(frame) / kFps;
  float horizon = kH * 0.55f;
  // y counts down the picture, so the sun starts 30 pixels below the horizon, meets it after about
  // 1.36 s and keeps rising.
  float sunY = horizon + 30 - t * 22;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      Color col;
      if (y < horizon) {
        float k = static_cast<float>(y) / horizon;
        col = Color::Lerp({0.16f, 0.28f, 0.56f}, {0.98f, 0.7f, 0.45f}, k * k);
        float d = std::hypot(x - kW * 0.5f, y - sunY);
        col = Color::Lerp(col, {1, 0.93f, 0.7f}, Smooth(26, 18, d) + 0.25f * Smooth(90, 20, d));
      } else {
        float depth = (y - horizon) / (kH - horizon);
        // Dividing by depth packs the ripples near the horizon: about 25 pixels from crest to
        // crest there, about 150 at the bottom edge.
        float wave = std::sin(x * 0.05f / (0.2f + depth) + t * 2.5f + depth * 30) * 0.5f + 0.5f;
        col = Color::Lerp({0.5f, 0.45f, 0.5f}, {0.06f, 0.2f, 0.28f}, std::sqrt(depth));
        // The sun's path on the water.
        float glitter = Smooth(40 + depth * 60, 0, std::fabs(x - kW * 0.5f)) * wave * (1 - depth) * Smooth(horizon + 40, horizon, sunY);
        col = Color::Lerp(col, {1, 0.85f, 0.6f}, glitter * 0.8f);
      }
      // Full weight overwrites the pixel, the last frame's fade included, which is what lets one
      // canvas serve every frame.
      c.Blend(x, y, col, 1);
    }
  // A float bobbing on the ripples it makes.
  float fx = kW * 0.62f, fy = kH * 0.78f + std::sin(t * 4.0f) * 2.5f;
  for (int r = 0; r < 3; ++r) {
    // Radii run from 4 to 46 and wrap. 42 is three times 14, so the rings stay evenly spaced, and
    // their weight reaches 0 at 46, which hides the jump back.
    float radius = std::fmod(t * 22 + r * 14, 42) + 4;
    for (int a = 0; a < 360; ++a) {
      float ang = a * Mathf::Deg2Rad;
      c.Blend(static_cast<int>(fx + std::cos(ang) * radius), static_cast<int>(kH * 0.79f + std::sin(ang) * radius * 0.28f),
              {0.8f, 0.85f, 0.9f}, 0.5f * (1 - radius / 46));
    }
  }
  for (int y = -14; y <= 2; ++y)
    for (int x = -3; x <= 3; ++x)
      if (x * x * 3 + (y + 6) * (y + 6) / 6 < 30) c.Blend(static_cast<int>(fx) + x, static_cast<int>(fy) + y, y < -8 ? Color{0.95f, 0.2f, 0.1f} : Color{0.97f, 0.95f, 0.9f}, 1);
  // The title fades in, then everything fades to black at the end.
  float titleAlpha = Smooth(0.6f, 1.4f, t);
  const Texture2D& tex = *atlas.texture();
  for (const PlacedGlyph& g : title.glyphs) {
    // Takes each glyph as an upright rectangle, so the title must not be italic. An empty one runs
    // no loop, so the divisions below never meet a zero size.
    for (int y = static_cast<int>(g.corners[0].y); y < static_cast<int>(g.corners[2].y); ++y)
      for (int x = static_cast<int>(g.corners[0].x); x < static_cast<int>(g.corners[1].x); ++x) {
        float u = g.uv.x + (x - g.corners[0].x + 0.5f) / (g.corners[1].x - g.corners[0].x) * g.uv.width;
        float v = g.uv.y + (y - g.corners[0].y + 0.5f) / (g.corners[2].y - g.corners[0].y) * g.uv.height;
        float cover = tex.GetPixel(static_cast<int>(u * tex.width()), static_cast<int>(v * tex.height())).a;
        // Layout counts y upwards and the canvas downwards, hence the flip.
        c.Blend(x, kH - 1 - y, Color{1, 1, 1}, cover * titleAlpha);
      }
  }
  float fade = Smooth(0.0f, 0.5f, t) * Smooth(3.0f, 2.5f, t);
  for (size_t i = 0; i < c.px.size(); i += 4)
    for (int k = 0; k < 3; ++k) c.px[i + k] = static_cast<uint8_t>(c.px[i + k] * fade);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_intro_clip OUTPUT.mp4\n");
    return 2;
  }
  const char* path = argv[1];
  AVFormatContext* oc = nullptr;
  if (avformat_alloc_output_context2(&oc, nullptr, "mp4", path) < 0 || !oc) return 1;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) {
    std::fprintf(stderr, "no MPEG-4 encoder\n");
    return 1;
  }
  AVStream* st = avformat_new_stream(oc, nullptr);
  AVCodecContext* cc = avcodec_alloc_context3(codec);
  cc->width = kW;
  cc->height = kH;
  cc->time_base = {1, kFps};
  cc->framerate = {kFps, 1};
  cc->pix_fmt = AV_PIX_FMT_YUV420P;
  cc->gop_size = kFps;
  cc->bit_rate = 350000;
  // Must come before the encoder opens: MP4 keeps the codec's headers once in the file, and the
  // parameters copied after opening carry them there.
  if (oc->oformat->flags & AVFMT_GLOBALHEADER) cc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(cc, codec, nullptr) < 0) return 1;
  avcodec_parameters_from_context(st->codecpar, cc);
  st->time_base = cc->time_base;
  if (avio_open(&oc->pb, path, AVIO_FLAG_WRITE) < 0 || avformat_write_header(oc, nullptr) < 0) return 1;

  AVFrame* frame = av_frame_alloc();
  frame->format = cc->pix_fmt;
  frame->width = kW;
  frame->height = kH;
  av_frame_get_buffer(frame, 0);
  SwsContext* sws = sws_getContext(kW, kH, AV_PIX_FMT_RGBA, kW, kH, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
  AVPacket* pkt = av_packet_alloc();
  GlyphAtlas atlas(512);
  TextStyle style;
  style.size = 44;
  style.align = TextStyle::Align::Center;
  // The box counts from the bottom, so it covers about canvas rows 40 to 121. The glyphs' uv
  // belong to this atlas, so DrawFrame needs the same one.
  TextLayout title = LayoutText(atlas, {{"Fishing", Color::white(), true}}, {0, kH * 0.55f, static_cast<float>(kW), kH * 0.3f}, style);

  // Writes out the packets the encoder has ready, which may be none; with flush it is told that no
  // more frames come.
  auto drain = [&](bool flush) {
    if (flush) avcodec_send_frame(cc, nullptr);
    while (avcodec_receive_packet(cc, pkt) == 0) {
      // Writing the header may have changed the stream's time base: at 1/12800, say, frame 3
      // becomes 1536.
      av_packet_rescale_ts(pkt, cc->time_base, st->time_base);
      pkt->stream_index = st->index;
      av_interleaved_write_frame(oc, pkt);
    }
  };
  Canvas canvas;
  for (int i = 0; i < kFrames; ++i) {
    DrawFrame(canvas, i, atlas, title);
    // The encoder may still refer to the last frame's buffers; the frame then gets its own copy.
    av_frame_make_writable(frame);
    const uint8_t* src[1] = {canvas.px.data()};
    int stride[1] = {kW * 4};
    sws_scale(sws, src, stride, 0, kH, frame->data, frame->linesize);
    frame->pts = i;
    avcodec_send_frame(cc, frame);
    drain(false);
  }
  // The packets still held must be written before the trailer, which in turn needs the file open.
  drain(true);
  av_write_trailer(oc);
  avio_closep(&oc->pb);
  av_packet_free(&pkt);
  sws_freeContext(sws);
  av_frame_free(&frame);
  avcodec_free_context(&cc);
  avformat_free_context(oc);
  std::printf("wrote %s: %d frames of %dx%d\n", path, kFrames, kW, kH);
  return 0;
}
