#pragma once
// An HTTP server on 127.0.0.1 for tests of code that talks to our services
// (server time, the ad exchange). A test scripts routes (method + path ->
// status, headers and body, or a delay, or a connection dropped mid-body)
// and afterwards inspects every request the server received.
//
// It listens on loopback only, on a free port, and stops in its destructor.
// All its waits are bounded. Link the test with httplib_headers.
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace veltrax_test {

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers;
  // Wait this long before answering (cut short when the server stops).
  std::chrono::milliseconds delay{0};
  // Send the headers, promise a body and close the connection without it.
  bool dropConnection = false;
  // Send the body in chunks without a Content-Length.
  bool chunked = false;
  // Send the body one byte at a time, this long apart (a chunked answer).
  std::chrono::milliseconds perByte{0};

  static Reply with(int status, std::string body, std::string contentType = "text/plain") {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
  }
  Reply& header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }
  Reply& after(std::chrono::milliseconds wait) {
    delay = wait;
    return *this;
  }
  Reply& dropped() {
    dropConnection = true;
    return *this;
  }
  Reply& inChunks() {
    chunked = true;
    return *this;
  }
  Reply& trickled(std::chrono::milliseconds interval) {
    perByte = interval;
    return *this;
  }
};

struct RecordedRequest {
  std::string method;
  std::string path;  // without the query
  std::string query;
  std::multimap<std::string, std::string> headers;
  std::string body;

  std::string header(const std::string& name) const {
    const auto lower = [](std::string text) {
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return text;
    };
    for (const auto& [key, value] : headers)
      if (lower(key) == lower(name)) return value;
    return {};
  }
};

class LoopbackServer {
 public:
  static constexpr std::chrono::milliseconds kMaxDelay{30000};

  LoopbackServer() {
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      answer(request, response);
    };
    const char* anyPath = ".*";
    server_.Get(anyPath, handler);
    server_.Post(anyPath, handler);
    server_.Put(anyPath, handler);
    server_.Delete(anyPath, handler);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ > 0) {
      thread_ = std::thread([this] { server_.listen_after_bind(); });
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ~LoopbackServer() { stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool running() const { return port_ > 0 && server_.is_running(); }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  void route(const std::string& method, const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[{method, path}] = std::move(reply);
  }

  std::vector<RecordedRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

 private:
  void answer(const httplib::Request& request, httplib::Response& response) {
    Reply reply;
    {
      std::unique_lock lock(mutex_);
      RecordedRequest recorded{request.method, request.path, {}, {}, request.body};
      for (const auto& [key, value] : request.params) {
        recorded.query += (recorded.query.empty() ? "" : "&") + key + "=" + value;
      }
      for (const auto& [key, value] : request.headers) recorded.headers.emplace(key, value);
      requests_.push_back(std::move(recorded));
      auto found = routes_.find({request.method, request.path});
      if (found == routes_.end()) {
        response.status = 404;
        response.set_content("no route", "text/plain");
        return;
      }
      reply = found->second;
      if (reply.delay.count() > 0)
        wake_.wait_for(lock, std::min(reply.delay, kMaxDelay), [this] { return stopping_; });
    }
    response.status = reply.status;
    for (const auto& [key, value] : reply.headers) response.set_header(key, value);
    if (reply.dropConnection) {
      response.set_content_provider(reply.body.size() + 1024, reply.contentType,
                                    [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    } else if (reply.perByte.count() > 0) {
      auto body = std::make_shared<std::string>(reply.body);
      response.set_chunked_content_provider(
          reply.contentType, [this, body, interval = reply.perByte](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= body->size()) {
              sink.done();
              return true;
            }
            {
              std::unique_lock lock(mutex_);
              if (wake_.wait_for(lock, interval, [this] { return stopping_; })) return false;
            }
            return sink.write(body->data() + offset, 1);
          });
    } else if (reply.chunked) {
      auto body = std::make_shared<std::string>(reply.body);
      response.set_chunked_content_provider(reply.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= body->size()) {
          sink.done();
          return true;
        }
        const std::size_t length = std::min<std::size_t>(64 * 1024, body->size() - offset);
        return sink.write(body->data() + offset, length);
      });
    } else {
      response.set_content(reply.body, reply.contentType);
    }
  }

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, Reply> routes_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace veltrax_test
