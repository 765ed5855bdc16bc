/*
 * Decodes the picture stream of a video file into RGBA pixels for a caller that asks by time. Open
 * sets up the demuxer and the decoder, and AdvanceTo then pulls frames one by one, converting
 * those that are due into the caller's buffer and holding back the first that lies ahead. Impl
 * keeps that held frame and the FFmpeg state between calls. Decoding only runs forwards, so going
 * back to an earlier time takes a Rewind first.
 */
#include "engine/render/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine::render::video {

struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  double timeBase = 0;
  int64_t startPts = 0;
  bool framePending = false;  // `frame` holds a decoded picture not yet shown
  double pendingTime = 0;
  bool drained = false;       // the decoder has given its last frame
  bool flushing = false;

  // Each of these calls accepts a null pointer, so Open may give up at any stage and leave the
  // clean-up to this.
  ~Impl() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    sws_freeContext(scaler);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // The next decoded frame into `frame`; false at the end or on an error.
  bool Decode() {
    for (;;) {
      int r = avcodec_receive_frame(codec, frame);
      if (r == 0) return true;
      if (r == AVERROR_EOF) return false;
      if (r != AVERROR(EAGAIN)) return false;
      if (flushing) return false;
      r = av_read_frame(format, packet);
      // A read error counts as the end too. The null packet makes the decoder give out the frames
      // it still holds.
      if (r < 0) {
        flushing = true;
        avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (packet->stream_index == stream) avcodec_send_packet(codec, packet);
      av_packet_unref(packet);
    }
  }

  void Convert(std::vector<uint8_t>& rgba) {
    int w = codec->width, h = codec->height;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), w, h,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return;
    // Writing from the last row up with a negative stride turns the picture bottom row first.
    uint8_t* dst[4] = {rgba.data() + static_cast<size_t>(h - 1) * w * 4, nullptr, nullptr, nullptr};
    // For a 4x2 picture the stride is -16 and writing starts at byte 16: the top row fills bytes
    // 16 to 31, the next one 0 to 15.
    int stride[4] = {-w * 4, 0, 0, 0};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, dst, stride);
  }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::string& path, std::string& error) {
  std::unique_ptr<VideoDecoder> d(new VideoDecoder());
  Impl& m = *d->impl_;
  // Sets the log level for the whole process, not just for this decoder.
  av_log_set_level(AV_LOG_QUIET);
  if (avformat_open_input(&m.format, path.c_str(), nullptr, nullptr) < 0) {
    error = "cannot open " + path;
    return nullptr;
  }
  if (avformat_find_stream_info(m.format, nullptr) < 0) {
    error = path + " does not read as a video file";
    return nullptr;
  }
  const AVCodec* codec = nullptr;
  m.stream = av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (m.stream < 0 || !codec) {
    error = path + " has no picture that can be decoded";
    return nullptr;
  }
  AVStream* s = m.format->streams[m.stream];
  m.codec = avcodec_alloc_context3(codec);
  if (!m.codec || avcodec_parameters_to_context(m.codec, s->codecpar) < 0 || avcodec_open2(m.codec, codec, nullptr) < 0 ||
      m.codec->width <= 0 || m.codec->height <= 0 || m.codec->width > 8192 || m.codec->height > 8192) {
    error = path + ": the picture's decoder could not start";
    return nullptr;
  }
  m.timeBase = av_q2d(s->time_base);
  m.startPts = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
  m.packet = av_packet_alloc();
  m.frame = av_frame_alloc();
  if (!m.packet || !m.frame) {
    error = "out of memory";
    return nullptr;
  }
  return d;
}

int VideoDecoder::width() const { return impl_->codec->width; }
int VideoDecoder::height() const { return impl_->codec->height; }

double VideoDecoder::duration() const {
  AVStream* s = impl_->format->streams[impl_->stream];
  // The stream's own length comes first, then the container's; 0 means that neither is known.
  if (s->duration != AV_NOPTS_VALUE && s->duration > 0) return static_cast<double>(s->duration) * impl_->timeBase;
  if (impl_->format->duration > 0) return static_cast<double>(impl_->format->duration) / AV_TIME_BASE;
  return 0;
}

// With frames at 0, 0.04, 0.08 and 0.12 s, a first call for 0.1 converts three, leaves the one of
// 0.08 in rgba and holds the fourth; a call for 0.11 then returns SameFrame and leaves rgba alone.
// End comes only from a call that showed nothing new, so the last frame is still reported as
// NewFrame.
VideoDecoder::Result VideoDecoder::AdvanceTo(double seconds, std::vector<uint8_t>& rgba) {
  Impl& m = *impl_;
  bool shown = false;
  for (;;) {
    if (!m.framePending) {
      if (m.drained || !m.Decode()) {
        m.drained = true;
        return shown ? Result::NewFrame : Result::End;
      }
      int64_t pts = m.frame->best_effort_timestamp != AV_NOPTS_VALUE ? m.frame->best_effort_timestamp : m.frame->pts;
      m.pendingTime = pts == AV_NOPTS_VALUE ? 0 : static_cast<double>(pts - m.startPts) * m.timeBase;
      m.framePending = true;
    }
    if (m.pendingTime > seconds) return shown ? Result::NewFrame : Result::SameFrame;
    m.Convert(rgba);
    av_frame_unref(m.frame);
    m.framePending = false;
    shown = true;
  }
}

bool VideoDecoder::Rewind() {
  Impl& m = *impl_;
  if (av_seek_frame(m.format, m.stream, m.startPts, AVSEEK_FLAG_BACKWARD) < 0) return false;
  // Without the flush a decoder that has reached its end would go on reporting it. The flags are
  // cleared with it, so the held frame is forgotten and reading resumes; a failed seek leaves them
  // as they were.
  avcodec_flush_buffers(m.codec);
  m.framePending = m.drained = m.flushing = false;
  return true;
}

}  // namespace engine::render::video
