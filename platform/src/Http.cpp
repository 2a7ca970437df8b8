/*
 * Performs HTTP GET and JSON POST requests, each as a work item on its own thread, and hands the
 * outcome to the caller through an Async. request() tells the observer, checks the address with
 * parseUrl and queues a call of perform, which sets up an httplib client, sends, and turns
 * failures into PlatformError codes. While it sends, a client is registered in a process-wide set,
 * so that stopHttpRequests can shut its socket. After that, new requests fail as canceled until
 * reopenHttpRequests.
 */
#include "platform/Http.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>

#include "HttpShutdown.h"
#include "platform/HostConfig.h"
#include "platform/WorkItem.h"

namespace platform {
namespace {

constexpr const char* kJsonContentType = "application/json; charset=utf-8";
constexpr const char* kCaBundle = "/etc/ssl/certs/ca-certificates.crt";
constexpr const char* kCaFolder = "/etc/ssl/certs";

struct Target {
  std::string origin;  // scheme://host[:port]
  std::string path;    // path and query, at least "/"
  bool secure = false;
};

// Visible ASCII without the characters an address must percent-encode. Control bytes matter most:
// a line break let through would end the request line and begin a header.
bool isPlainUrlCharacter(char c) {
  return c > 0x20 && c < 0x7f && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' && c != '`' &&
         c != '{' && c != '|' && c != '}';
}

Result<Target> parseUrl(std::string_view url) {
  const auto invalid = [] { return PlatformError(ErrorCode::InvalidArgument, "not an http or https address"); };
  if (url.empty() || url.size() > 8192) return invalid();
  for (char c : url)
    if (!isPlainUrlCharacter(c)) return invalid();
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return invalid();
  std::string scheme(url.substr(0, schemeEnd));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return invalid();

  std::string_view rest = url.substr(schemeEnd + 3);
  // The fragment is never sent to a server. Without a '#', find gives npos and substr keeps
  // everything; the authority below relies on the same when there is no path.
  rest = rest.substr(0, rest.find('#'));
  const auto pathStart = rest.find_first_of("/?");
  const std::string_view authority = rest.substr(0, pathStart);
  // No user info: credentials never travel in an address of ours.
  if (authority.empty() || authority.find('@') != std::string_view::npos || authority.front() == ':') return invalid();

  Target target;
  target.secure = scheme == "https";
  target.origin = scheme + "://" + std::string(authority);
  target.path = pathStart == std::string_view::npos ? "/" : std::string(rest.substr(pathStart));
  // A query right after the host, `?q=1`, becomes `/?q=1`, since a request path has to begin with
  // a slash.
  if (target.path.front() == '?') target.path.insert(0, "/");
  return target;
}

// The requests under way, so that the exit can break them off.
class InFlightRequests {
 public:
  // False once stopped: the request must not start.
  bool add(httplib::Client* client) {
    // The flag is tested and the client inserted under one lock, so a client is either in the set
    // when stopAll walks it or refused here.
    std::lock_guard lock(mutex_);
    if (stopped_) return false;
    clients_.insert(client);
    return true;
  }
  void remove(httplib::Client* client) {
    std::lock_guard lock(mutex_);
    clients_.erase(client);
  }
  void stopAll() {
    // Held through the loop to keep the pointers valid: a request that is just finishing waits in
    // remove() before its client can be destroyed.
    std::lock_guard lock(mutex_);
    stopped_ = true;
    for (httplib::Client* client : clients_) client->stop();  // shuts the socket; the read returns at once
  }
  void reopen() {
    std::lock_guard lock(mutex_);
    stopped_ = false;
  }
  bool stopped() {
    std::lock_guard lock(mutex_);
    return stopped_;
  }

 private:
  std::mutex mutex_;
  std::set<httplib::Client*> clients_;
  bool stopped_ = false;
};

InFlightRequests& inFlight() {
  static auto* requests = new InFlightRequests();  // detached request threads may outlive exit
  return *requests;
}

// Keeps a client registered for a scope. It must be declared after the client, so that it is
// destroyed first and the set holds no pointer to a dead one.
class InFlightEntry {
 public:
  explicit InFlightEntry(httplib::Client& client) : client_(&client), added_(inFlight().add(client_)) {}
  ~InFlightEntry() {
    if (added_) inFlight().remove(client_);
  }
  InFlightEntry(const InFlightEntry&) = delete;
  InFlightEntry& operator=(const InFlightEntry&) = delete;
  bool added() const { return added_; }

 private:
  httplib::Client* client_;
  bool added_;
};

PlatformError stoppedError() { return PlatformError(ErrorCode::Canceled, "HTTP request broken off: shutting down"); }

// 1500 ms is 1500000 microseconds, which splits into 1 second and 500000 microseconds.
template <class Duration>
void splitTimeout(Duration d, time_t& sec, time_t& usec) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  sec = static_cast<time_t>(us / 1000000);
  usec = static_cast<time_t>(us % 1000000);
}

// Blocks its thread until the answer is complete or has failed. A null `body` sends neither a body
// nor a Content-Type. A status such as 404 is still a successful result; judging it is left to the
// caller.
Result<HttpResponse> perform(const Target& target, const char* method, const std::string* body) {
  const HttpTimeouts timeouts = httpTimeouts();
  httplib::Client client(target.origin);
  if (!client.is_valid()) return PlatformError(ErrorCode::InvalidArgument, "not an http or https address");
  time_t sec = 0, usec = 0;
  splitTimeout(timeouts.connect, sec, usec);
  client.set_connection_timeout(sec, usec);
  splitTimeout(timeouts.read, sec, usec);
  client.set_read_timeout(sec, usec);
  splitTimeout(timeouts.write, sec, usec);
  client.set_write_timeout(sec, usec);
  // A redirect comes back as the answer, status 302 for example, so no request goes to an address
  // that parseUrl has not checked.
  client.set_follow_location(false);
  client.set_keep_alive(false);
  if (target.secure) {
    client.enable_server_certificate_verification(true);
    // Not every system has the single bundle file; without it only the folder is searched.
    if (std::filesystem::exists(kCaBundle)) {
      client.set_ca_cert_path(kCaBundle, kCaFolder);
    } else {
      client.set_ca_cert_path("", kCaFolder);
    }
  }

  httplib::Request request;
  request.method = method;
  request.path = target.path;
  if (body) {
    request.body = *body;
    request.set_header("Content-Type", kJsonContentType);
  }
  std::string received;
  bool oversize = false;
  request.response_handler = [&](const httplib::Response& response) {
    // Refuse early when the server announces too much.
    if (response.has_header("Content-Length")) {
      // Text that is no number reads as 0 and passes; the content receiver counts the real bytes
      // anyway.
      const auto length = std::strtoull(response.get_header_value("Content-Length").c_str(), nullptr, 10);
      if (length > kMaxHttpBodyBytes) {
        oversize = true;
        return false;
      }
    }
    return true;
  };
  request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
    // Asked for each chunk, so an answer that trickles in cannot outlast a stop.
    if (inFlight().stopped()) return false;
    // Tested before appending, so `received` stays within the limit. This also covers chunked
    // answers, which announce no length.
    if (received.size() + length > kMaxHttpBodyBytes) {
      oversize = true;
      return false;
    }
    received.append(data, length);
    return true;
  };

  httplib::Response response;
  httplib::Error error = httplib::Error::Success;
  // From here to the return stopAll can reach the client. If the stop came first, the entry is
  // refused and nothing is sent.
  const InFlightEntry entry(client);
  if (!entry.added()) return stoppedError();
  const auto started = std::chrono::steady_clock::now();
  const bool sent = client.send(request, response, error);
  const auto elapsed = std::chrono::steady_clock::now() - started;

  // The order of these checks matters: a stop and an oversized body both show up as a failed send,
  // and would otherwise be reported as ordinary transfer errors. A request that succeeded before
  // the stop keeps its answer.
  if (inFlight().stopped() && (!sent || error != httplib::Error::Success)) return stoppedError();
  if (oversize) return PlatformError(ErrorCode::TooLarge, "HTTP response body is larger than 4 MiB");
  if (!sent || error != httplib::Error::Success) {
    switch (error) {
      case httplib::Error::ConnectionTimeout:
        return PlatformError(ErrorCode::Timeout, "HTTP connection timed out");
      case httplib::Error::Read:
        // httplib reports a read time-out as a plain read error.
        if (elapsed >= timeouts.read) return PlatformError(ErrorCode::Timeout, "HTTP response timed out");
        return PlatformError(ErrorCode::Io, "HTTP response broken off");
      case httplib::Error::Write:
        if (elapsed >= timeouts.write) return PlatformError(ErrorCode::Timeout, "HTTP request timed out");
        return PlatformError(ErrorCode::Io, "HTTP request could not be sent");
      case httplib::Error::Connection:
        return PlatformError(ErrorCode::Fail, "HTTP connection failed");
      case httplib::Error::SSLServerVerification:
        return PlatformError(ErrorCode::Fail, "HTTPS server certificate was not trusted");
      default:
        return PlatformError(ErrorCode::Fail, "HTTP request failed: " + httplib::to_string(error));
    }
  }
  return HttpResponse{response.status, response.reason, std::move(received)};
}

std::mutex& observerMutex() {
  static auto* m = new std::mutex;
  return *m;
}

// Used only with observerMutex() held. Neither of the two is ever destroyed, so a request begun
// late in the exit still finds them.
std::function<void(std::string_view, std::string_view)>& observer() {
  static auto* fn = new std::function<void(std::string_view, std::string_view)>;
  return *fn;
}

Async<HttpResponse> request(std::string_view url, const char* method, std::optional<std::string> body) {
  {
    // The observer runs on the caller's thread under this lock, so it must not start a request or
    // replace the observer itself. It is told before the address is checked and thus hears of
    // refused ones too.
    std::lock_guard lock(observerMutex());
    if (observer()) observer()(method, url);
  }
  auto target = parseUrl(url);
  if (!target) return Async<HttpResponse>::fromError(target.error());
  // The work item owns its target and body, since the caller's `url` may be gone when it runs.
  // `method` stays a bare pointer and must be a string literal, as in both callers.
  AsyncSource<HttpResponse> result;
  // Its own thread: a request may wait many seconds and must not hold up the pool.
  auto item = runWorkItem(
      [result, target = std::move(target).value(), method, body = std::move(body)] {
        // An exception has to end up in `result` as well, or the caller's Async would never
        // finish.
        try {
          auto outcome = perform(target, method, body ? &*body : nullptr);
          if (outcome) {
            result.complete(std::move(outcome).value());
          } else {
            result.fail(outcome.error());
          }
        } catch (const std::exception& e) {
          result.fail(PlatformError(ErrorCode::Fail, std::string("HTTP request failed: ") + e.what()));
        }
      },
      true);
  // Here the function did not get to run, so `result` has to be failed from this side.
  if (item.status() == WorkItemStatus::Canceled) {
    result.fail(PlatformError(ErrorCode::Canceled, "HTTP request not started: shutting down"));
  }
  return result.async();
}

}  // namespace

namespace detail {

void stopHttpRequests() { inFlight().stopAll(); }
void reopenHttpRequests() { inFlight().reopen(); }

}  // namespace detail

void setHttpRequestObserver(std::function<void(std::string_view, std::string_view)> fn) {
  // An empty `fn` switches the observer off, because request() tests it before the call.
  std::lock_guard lock(observerMutex());
  observer() = std::move(fn);
}

Async<HttpResponse> httpGet(std::string_view url) { return request(url, "GET", std::nullopt); }

Async<HttpResponse> httpPostJson(std::string_view url, std::string body) {
  return request(url, "POST", std::move(body));
}

}  // namespace platform
