/*
 * Runs a SocketIOSession on a network thread of its own and carries out what it asks for over a
 * real WebSocket. Public calls are posted to that thread, so the session, the link and the timer
 * are worked on there without locks. Link reports, timer expiries and posted calls take the same
 * path: they feed the session, which fills `actions`, and Execute then sends, closes, opens, hands
 * over notices and rearms the timer. A generation number tells reports of the current link from
 * those of one already dropped.
 */
#include "engine/net/WebSocketBackend.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// The same clock the asio timers use, so the session's deadlines can be turned back into timer
// points.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The value must be finite and fit the clock's range; Rearm filters out kNever before it converts
// a deadline.
std::chrono::steady_clock::duration SteadyDuration(double seconds) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

std::chrono::steady_clock::time_point SteadyPoint(double seconds) {
  // Rounded up, so that the timer never fires before the session's deadline.
  return std::chrono::steady_clock::time_point(SteadyDuration(seconds) + std::chrono::microseconds(1));
}

// One transport: a WebSocket that resolves, connects, shakes hands and then reads and writes text
// messages. It reports to its owner with the generation it was made for; the owner ignores reports of a
// transport it has let go.
class Link {
 public:
  // These are called from the link's own handlers on the network thread, and the owner may close
  // the link from inside one. The protected destructor keeps a link from deleting its owner.
  struct Owner {
    virtual void LinkOpened(uint64_t generation) = 0;
    virtual void LinkText(uint64_t generation, std::string text) = 0;
    virtual void LinkBinary(uint64_t generation, size_t bytes) = 0;
    virtual void LinkFailed(uint64_t generation, std::string reason) = 0;

   protected:
    ~Owner() = default;
  };
  virtual ~Link() = default;
  virtual void Start() = 0;
  virtual void Send(std::string frame) = 0;
  // Sends what is queued, then closes; the owner hears nothing more from it.
  virtual void Close() = 0;
};

// Each pending operation holds a shared pointer to the link, so it lives until its last handler
// has run, even after the owner has let go. That needs it to be made with make_shared, and is why
// Start is separate from the constructor. One read and one write at most are under way at a time,
// as Beast requires.
template <bool kTls>
class LinkOf final : public Link, public std::enable_shared_from_this<LinkOf<kTls>> {
 public:
  using Stream = std::conditional_t<kTls, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                    websocket::stream<beast::tcp_stream>>;

  LinkOf(asio::io_context& io, ssl::context* tls, const SocketUrl& url, const SocketIOSettings& settings,
         Owner& owner, uint64_t generation)
      : resolver_(io), closeTimer_(io), url_(url), settings_(settings), owner_(owner), generation_(generation) {
    if constexpr (kTls) {
      ws_.emplace(io, *tls);
    } else {
      (void)tls;
      ws_.emplace(io);
    }
  }

  void Start() override {
    auto self = this->shared_from_this();
    resolver_.async_resolve(url_.host, std::to_string(url_.port),
                            [self](error_code ec, tcp::resolver::results_type results) {
                              self->OnResolved(ec, std::move(results));
                            });
  }

  void Send(std::string frame) override {
    if (closing_) return;
    // Frames queued before the handshake wait for OnHandshake to start writing. Adding to the end
    // of a deque leaves the front in place, so a write in progress keeps its buffer.
    queue_.push_back(std::move(frame));
    if (open_ && !writing_) WriteNext();
  }

  void Close() override {
    if (closing_) return;
    // Set first: from now on the connecting and reading handlers return at once and Fail stays
    // silent.
    closing_ = true;
    auto self = this->shared_from_this();
    // A server that does not answer the close handshake gets a second to do so, then the socket goes.
    closeTimer_.expires_after(std::chrono::seconds(1));
    closeTimer_.async_wait([self](error_code ec) {
      if (!ec) self->ShutDown();
    });
    // Without a finished handshake there is nobody to say goodbye to: queued frames are not sent,
    // and closing the socket ends the pending connect or handshake.
    if (!open_) {
      resolver_.cancel();
      ShutDown();
      return;
    }
    // With a write in progress, OnWritten empties the queue and then starts the close handshake
    // itself.
    if (!writing_) CloseHandshake();
  }

 private:
  void Fail(std::string_view what, error_code ec) {
    // One report per link: a failed read and a failed write on the same broken socket would
    // otherwise both reach the owner.
    if (closing_ || failed_) return;
    failed_ = true;
    std::string reason(what);
    if (ec) reason += ": " + ec.message();
    // The owner lets go of its pointer in here; the calling handler's own one keeps this object
    // alive for ShutDown.
    owner_.LinkFailed(generation_, std::move(reason));
    ShutDown();
  }

  // May run more than once and on a socket that never opened, so errors are ignored. Cancelling
  // the timer makes its handler see an error and do nothing.
  void ShutDown() {
    error_code ignored;
    beast::get_lowest_layer(*ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(*ws_).socket().close(ignored);
    closeTimer_.cancel();
  }

  void OnResolved(error_code ec, tcp::resolver::results_type results) {
    if (closing_) return;
    if (ec) return Fail("the server's name did not resolve", ec);
    auto self = this->shared_from_this();
    // This limit goes on through the TLS handshake, until OnTlsDone lifts it.
    beast::get_lowest_layer(*ws_).expires_after(SteadyDuration(settings_.connectTimeout));
    beast::get_lowest_layer(*ws_).async_connect(
        results, [self](error_code e, const tcp::endpoint&) { self->OnConnected(e); });
  }

  void OnConnected(error_code ec) {
    if (closing_) return;
    if (ec) return Fail("could not reach the server", ec);
    error_code ignored;
    // Small events each way: no waiting to fill a segment.
    beast::get_lowest_layer(*ws_).socket().set_option(tcp::no_delay(true), ignored);
    if constexpr (kTls) {
      SSL* handle = ws_->next_layer().native_handle();
      // Server name indication carries host names, not literal addresses, so it is left out for
      // those.
      if (!url_.hostIsAddress) SSL_set_tlsext_host_name(handle, url_.host.c_str());
      X509_VERIFY_PARAM* param = SSL_get0_param(handle);
      X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
      // Peer verification by itself checks the chain, not whom the certificate was issued to. This
      // ties it to the host and must be set before the handshake, which does the checking.
      int ok = url_.hostIsAddress ? X509_VERIFY_PARAM_set1_ip_asc(param, url_.host.c_str())
                                  : X509_VERIFY_PARAM_set1_host(param, url_.host.c_str(), 0);
      if (ok != 1) return Fail("the server's name cannot be checked against its certificate", {});
      auto self = this->shared_from_this();
      ws_->next_layer().async_handshake(ssl::stream_base::client,
                                        [self](error_code e) { self->OnTlsDone(e); });
    } else {
      // A plain connection joins the same path with an empty error.
      OnTlsDone({});
    }
  }

  void OnTlsDone(error_code ec) {
    if (closing_) return;
    if (ec) return Fail("the secure connection was refused", ec);
    // The WebSocket stream has timeouts of its own from here on; the lower layer's would otherwise
    // cut off a working connection.
    beast::get_lowest_layer(*ws_).expires_never();
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = SteadyDuration(settings_.connectTimeout);
    // The heartbeat, not the stream, decides when a quiet connection is lost.
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    ws_->set_option(timeouts);
    // A larger message ends the read with message_too_big, which OnRead turns into a failure.
    ws_->read_message_max(settings_.maxReceiveBytes);
    ws_->auto_fragment(false);
    ws_->text(true);
    auto self = this->shared_from_this();
    ws_->async_handshake(url_.HostHeader(), std::string(SocketUrl::kTarget),
                         [self](error_code e) { self->OnHandshake(e); });
  }

  void OnHandshake(error_code ec) {
    if (closing_) return;
    if (ec) return Fail("the server refused the WebSocket", ec);
    // Set before the owner is told, so that a Send from the callback writes at once; hence the
    // test of writing_ below.
    open_ = true;
    owner_.LinkOpened(generation_);
    ReadNext();
    if (!queue_.empty() && !writing_) WriteNext();
  }

  void ReadNext() {
    auto self = this->shared_from_this();
    ws_->async_read(buffer_, [self](error_code ec, size_t bytes) { self->OnRead(ec, bytes); });
  }

  void OnRead(error_code ec, size_t bytes) {
    if (closing_) return;
    if (ec == websocket::error::closed) return Fail("transport close", {});
    if (ec == websocket::error::message_too_big) return Fail("a message from the server was too large", {});
    if (ec) return Fail("transport error", ec);
    if (ws_->got_text()) {
      // The text is copied out, so the buffer can be emptied for the next message.
      owner_.LinkText(generation_, beast::buffers_to_string(buffer_.data()));
    } else {
      owner_.LinkBinary(generation_, bytes);
    }
    buffer_.consume(buffer_.size());
    // The owner may have closed the link while handling the message, so the flags are read again.
    if (!closing_ && !failed_) ReadNext();
  }

  void WriteNext() {
    // The front frame must stay in the queue until OnWritten, because the write reads from it.
    writing_ = true;
    auto self = this->shared_from_this();
    ws_->async_write(asio::buffer(queue_.front()), [self](error_code ec, size_t) { self->OnWritten(ec); });
  }

  void OnWritten(error_code ec) {
    writing_ = false;
    queue_.pop_front();
    if (ec) {
      // The owner has already let go, so the socket is dropped without a report.
      if (closing_) return ShutDown();
      return Fail("transport error", ec);
    }
    if (!queue_.empty()) return WriteNext();
    if (closing_) CloseHandshake();
  }

  void CloseHandshake() {
    auto self = this->shared_from_this();
    // Reached with no write in progress. The socket goes whether or not the server answered.
    ws_->async_close(websocket::close_code::normal, [self](error_code) { self->ShutDown(); });
  }

  tcp::resolver resolver_;
  asio::steady_timer closeTimer_;
  std::optional<Stream> ws_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  SocketUrl url_;
  const SocketIOSettings& settings_;
  Owner& owner_;
  uint64_t generation_;
  bool open_ = false;
  bool writing_ = false;
  bool closing_ = false;
  bool failed_ = false;
};

}  // namespace

// Once Start has run, these members belong to the network thread; other threads reach them by
// posting to io. `session` copies `settings`, which must therefore be declared before it.
struct WebSocketBackend::Impl final : Link::Owner {
  // Declared first, so it outlives every socket and timer below.
  asio::io_context io;
  // Keeps io.run() from returning while there is nothing to do, such as before the first Connect.
  asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
  SocketIOSettings settings;
  NoticeQueue& notices;
  SocketIOSession session;
  SocketIOSession::Actions actions;
  asio::steady_timer timer{io};
  // The deadline the timer is set for, kNever when it is not set.
  double armedFor = SocketIOSession::kNever;
  std::optional<ssl::context> tls;
  std::shared_ptr<Link> link;
  uint64_t generation = 0;
  std::thread thread;

  Impl(SocketIOSettings s, NoticeQueue& queue) : settings(std::move(s)), notices(queue), session(settings) {}

  void Start() {
    thread = std::thread([this] {
      for (;;) {
        try {
          // An exception leaves the context running, so run() can be called again without a
          // restart. A normal return means Stop was called.
          io.run();
          return;
        } catch (const std::exception& e) {
          // Nothing here should throw; if something does, the connection goes, the thread does not.
          Log::Error("socket: the network thread caught: {}", e.what());
          DropLink();
          session.TransportFailed("network thread error", SteadySeconds(), actions);
          Execute();
        }
      }
    });
  }

  void Stop() {
    // Posted, so the teardown happens on the network thread, behind calls posted earlier. Stopping
    // io lets run() return without waiting for the link's close handshake, so the join does not
    // wait for it either.
    asio::post(io, [this] {
      DropLink();
      timer.cancel();
      work.reset();
      io.stop();
    });
    if (thread.joinable()) thread.join();
  }

  void DropLink() {
    if (link) link->Close();
    link.reset();
    // Reports still to come from the old link carry the old number and are ignored.
    ++generation;
  }

  // The order matters: frames go to the current link before it is closed, and the old link is
  // closed before a new one opens. Rearm comes last, when the session has settled on its
  // deadlines.
  void Execute() {
    for (auto& frame : actions.send) {
      if (link) link->Send(std::move(frame));
    }
    if (actions.closeTransport) DropLink();
    if (actions.openTransport) OpenLink();
    notices.Push(actions.notices);
    actions.Clear();
    Rearm();
  }

  // Returns nothing on success and the reason on failure. The context is made once and used again
  // for later connections.
  std::optional<std::string> MakeTls() {
    if (tls) return std::nullopt;
    tls.emplace(ssl::context::tls_client);
    tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                     ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    error_code ec;
    tls->set_default_verify_paths(ec);
    if (ec) Log::Warn("socket: the system's trusted certificates could not be loaded: {}", ec.message());
    const std::string& trusted = settings.trustedCertificateFile;
    std::error_code missing;
    if (!trusted.empty() && !std::filesystem::exists(trusted, missing)) {
      // A deployment may name a certificate this machine has not got (a test server's, made when that
      // server first starts). The server is still verified, against the system's certificates alone; the
      // context is kept, so this is said once and not at every reconnection.
      Log::Warn("socket: the trusted certificate file {} is not there: the server is verified against the system's "
                "certificates only", trusted);
    } else if (!trusted.empty()) {
      tls->load_verify_file(trusted, ec);
      if (ec) {
        // A kept context would count as ready at the next attempt; dropping it makes that attempt
        // load the file again.
        tls.reset();
        return "the trusted certificate file could not be read: " + ec.message();
      }
    }
    tls->set_verify_mode(ssl::verify_peer);
    return std::nullopt;
  }

  void OpenLink() {
    DropLink();
    // Taken after DropLink has raised the number, so it is the new link's own.
    uint64_t g = generation;
    const SocketUrl& url = session.url();
    if (url.secure) {
      if (auto error = MakeTls()) {
        Log::Error("socket: {}", *error);
        // Posted, not called: LinkFailed runs Execute, and this is already inside Execute with its
        // actions not yet cleared.
        asio::post(io, [this, g, e = *error] { LinkFailed(g, e); });
        return;
      }
      link = std::make_shared<LinkOf<true>>(io, &*tls, url, settings, *this, g);
    } else {
      link = std::make_shared<LinkOf<false>>(io, nullptr, url, settings, *this, g);
    }
    link->Start();
  }

  void Rearm() {
    double deadline = session.NextDeadline();
    // Many calls leave the deadline as it was, and the running timer then stays untouched.
    if (deadline == armedFor) return;
    armedFor = deadline;
    if (deadline == SocketIOSession::kNever) {
      timer.cancel();
      return;
    }
    timer.expires_at(SteadyPoint(deadline));
    timer.async_wait([this, deadline](error_code ec) {
      // Setting a new expiry aborts the old wait, but a handler already queued still arrives
      // without an error; the comparison turns it away.
      if (ec || armedFor != deadline) return;
      // Cleared before Execute, or Rearm would take an unchanged deadline for one still armed.
      armedFor = SocketIOSession::kNever;
      session.Tick(SteadySeconds(), actions);
      Execute();
    });
  }

  void LinkOpened(uint64_t g) override {
    if (g != generation) return;
    session.TransportOpened(SteadySeconds(), actions);
    Execute();
  }
  void LinkText(uint64_t g, std::string text) override {
    if (g != generation) return;
    session.TextFrame(text, SteadySeconds(), actions);
    Execute();
  }
  void LinkBinary(uint64_t g, size_t bytes) override {
    if (g != generation) return;
    session.BinaryFrame(bytes, SteadySeconds(), actions);
    Execute();
  }
  void LinkFailed(uint64_t g, std::string reason) override {
    if (g != generation) return;
    // The link shuts itself down after reporting, so it is let go without Close. After a failed
    // MakeTls there is no link here at all.
    link.reset();
    ++generation;
    session.TransportFailed(reason, SteadySeconds(), actions);
    Execute();
  }
};

WebSocketBackend::WebSocketBackend(SocketIOSettings settings)
    : impl_(std::make_unique<Impl>(std::move(settings), notices_)) {
  // The thread starts once Impl is fully built, since it uses its members at once.
  impl_->Start();
}

// Stop joins the thread before impl_ is freed; the posted handlers hold a plain pointer to it.
WebSocketBackend::~WebSocketBackend() { impl_->Stop(); }

void WebSocketBackend::Connect(std::string url) {
  // The handler owns the text while the session parses it. The time is read when it runs, not when
  // Connect was called.
  asio::post(impl_->io, [impl = impl_.get(), url = std::move(url)] {
    impl->session.Connect(url, SteadySeconds(), impl->actions);
    impl->Execute();
  });
}

void WebSocketBackend::Emit(std::string frame) {
  asio::post(impl_->io, [impl = impl_.get(), frame = std::move(frame)]() mutable {
    impl->session.Emit(std::move(frame), SteadySeconds(), impl->actions);
    impl->Execute();
  });
}

void WebSocketBackend::Close() {
  // Runs behind Emits posted earlier from the same thread, so their frames reach the session
  // before the close.
  asio::post(impl_->io, [impl = impl_.get()] {
    impl->session.Close(SteadySeconds(), impl->actions);
    impl->Execute();
  });
}

}  // namespace engine
