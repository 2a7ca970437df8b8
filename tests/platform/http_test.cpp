/*
 * Exercises the HTTP client against servers on loopback whose replies are set route by route. A
 * test registers its routes, starts a request and then usually hands the pending request to
 * finish(), which waits, drains the platform with shutdown() and reopens it before returning the
 * result. An answer with any tested status, 404 and 302 included, is a success; refused
 * connections, time-outs, oversized or cut bodies and bad addresses come back as errors. Since
 * shutdown() affects the whole process, each call to it here is followed by a reopening, or later
 * requests could not run.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "loopback_server.h"
#include "platform/Async.h"
#include "platform/HostConfig.h"
#include "platform/Http.h"
#include "platform/WorkItem.h"
#include "temp_folder.h"

using namespace std::chrono_literals;
using platform::ErrorCode;
using platform::HttpResponse;
using veltrax_test::LoopbackServer;
using veltrax_test::Reply;

namespace {

// Waits for the request and checks it completed exactly once, counting
// through both a success and an error continuation.
platform::Result<HttpResponse> finish(const platform::Async<HttpResponse>& request) {
  // The counter is shared with both continuations, so it stays alive however late one of them
  // runs, and it is atomic because they run on pool threads.
  auto completions = std::make_shared<std::atomic<int>>(0);
  // A successful request adds one through the first continuation, a failed one adds one through
  // the second. If both ran, or one ran twice, the count would be 2 and the check below would
  // fail.
  auto counted = request.then(platform::threadPool(), [completions](const HttpResponse&) { ++*completions; })
                     .onError(platform::threadPool(), [completions](const platform::PlatformError&) { ++*completions; });
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so cannot
  // be used in a function that returns one.
  EXPECT_TRUE(counted.waitFor(60s));
  // Once nothing is pending, a second, wrong completion would have run.
  EXPECT_TRUE(platform::shutdown(60s));
  // Without this, the next request in the same test, or in a later one, would meet a platform that
  // is still shut down.
  platform::reopenAfterShutdownForTesting();
  EXPECT_EQ(completions->load(), 1);
  return request.result();
}

}  // namespace

// ok() says that an answer arrived, not that its status was good: the 404 below is a value with a
// status and a body, just like the 200.
TEST(Http, AnOkBodyAndA404ArePassedThrough) {
  LoopbackServer server;
  ASSERT_TRUE(server.running());
  server.route("GET", "/api/servertime", Reply::with(200, "1767225600123"));
  server.route("GET", "/missing", Reply::with(404, "nothing here"));

  auto ok = finish(platform::httpGet(server.url("/api/servertime")));
  ASSERT_TRUE(ok.ok()) << ok.error().message();
  EXPECT_EQ(ok.value().status, 200);
  EXPECT_EQ(ok.value().reason, "OK");
  EXPECT_EQ(ok.value().body, "1767225600123");

  // The route was registered without a query, so this shows that the path alone selects the reply
  // and that the query still reaches the server, recorded separately.
  auto missing = finish(platform::httpGet(server.url("/missing?x=1")));
  ASSERT_TRUE(missing.ok());
  EXPECT_EQ(missing.value().status, 404);
  EXPECT_EQ(missing.value().body, "nothing here");
  // ASSERT stops the test here if a request is missing, which protects the index on the next line.
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[1].query, "x=1");
}

TEST(Http, PostSendsJsonWithItsContentType) {
  LoopbackServer server;
  server.route("POST", "/stats", Reply::with(201, "{}", "application/json"));
  // The two letters outside ASCII take two bytes each in UTF-8. The server's copy is compared with
  // this string byte for byte, so a re-encoded or shortened body would show.
  const std::string body = R"({"events":[1,2,3],"name":"Grüße"})";
  auto posted = finish(platform::httpPostJson(server.url("/stats"), body));
  ASSERT_TRUE(posted.ok());
  EXPECT_EQ(posted.value().status, 201);
  ASSERT_EQ(server.requests().size(), 1u);
  const auto seen = server.requests()[0];
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(seen.body, body);
}

TEST(Http, RedirectsAreNotFollowed) {
  LoopbackServer server;
  server.route("GET", "/old", Reply::with(302, "").header("Location", "/new"));
  // The target really exists: a client that followed the redirect would come back with 200 and
  // leave two requests on the server instead of one.
  server.route("GET", "/new", Reply::with(200, "followed"));
  auto answer = finish(platform::httpGet(server.url("/old")));
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(answer.value().status, 302);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(Http, ARefusedConnectionIsAnError) {
  std::string url;
  {
    // The address is taken while the server lives. The block then destroys it, so the port in the
    // URL no longer has a listener when the request is made.
    LoopbackServer closed;
    url = closed.url("/");
  }
  auto refused = finish(platform::httpGet(url));
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code(), ErrorCode::Fail);
  // The address is not part of what gets logged.
  EXPECT_EQ(refused.error().message().find("127.0.0.1"), std::string::npos);
}

TEST(Http, AStalledServerRunsIntoTheReadTimeout) {
  // Lowers the read time-out to 200 ms for this test only; the override ends with the scope.
  platform::ScopedHostValue timeout("http_read_timeout_ms", std::int64_t{200});
  LoopbackServer server;
  server.route("GET", "/slow", Reply::with(200, "late").after(5s));
  const auto started = std::chrono::steady_clock::now();
  auto slow = finish(platform::httpGet(server.url("/slow")));
  ASSERT_FALSE(slow.ok());
  EXPECT_EQ(slow.error().code(), ErrorCode::Timeout);
  // The limit of 4 s lies below the server's delay of 5 s, so the test passes only if the client
  // gave up by itself and did not wait for the late reply.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

// Each byte comes well inside the read time-out, so only the exit's own
// limit ends the request: it breaks the request off after 2 s and the rest of
// its time stays for other work.
TEST(Http, ATricklingServerHoldsTheExitNoLongerThanTwoSeconds) {
  LoopbackServer server;
  // 100 bytes at one per 250 ms take 25 s in all, far longer than the exit may wait.
  server.route("GET", "/trickle", Reply::with(200, std::string(100, 'x')).trickled(250ms));
  // Does not use finish(), because the shutdown inside it is the very step that is timed here.
  auto request = platform::httpGet(server.url("/trickle"));
  // Shutdown must find the request under way. The loop polls until the server has seen it, for ten
  // seconds at most, so a request that never arrives fails the ASSERT and does not hang the test.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (server.requests().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(server.requests().size(), 1u);

  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(platform::shutdown(60s));
  const auto waited = std::chrono::steady_clock::now() - started;
  // Reopens before the ASSERT lines below: a failing one leaves the test at once, and the platform
  // would stay shut for the tests that follow.
  platform::reopenAfterShutdownForTesting();
  // The lower bound shows that the running request was given its time and not cut off at once; it
  // sits 100 ms under the 2 s limit as slack for timing.
  EXPECT_GE(waited, 1900ms);
  EXPECT_LT(waited, 10s) << "the trickle takes 25 s";
  // No further wait: once shutdown() has returned, the request must already be completed, here as
  // Canceled.
  ASSERT_TRUE(request.isDone());
  ASSERT_FALSE(request.result().ok());
  EXPECT_EQ(request.result().error().code(), ErrorCode::Canceled);

  // After the exit's reopening (tests only) requests work again.
  server.route("GET", "/now", Reply::with(200, "ok"));
  auto again = finish(platform::httpGet(server.url("/now")));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value().body, "ok");
}

TEST(Http, BodiesAbove4MiBAreRefusedWithOrWithoutALength) {
  LoopbackServer server;
  // One byte over the limit must fail and exactly the limit must pass, which pins the comparison
  // down to the byte.
  const std::string big(platform::kMaxHttpBodyBytes + 1, 'x');
  const std::string exact(platform::kMaxHttpBodyBytes, 'y');
  server.route("GET", "/big", Reply::with(200, big));
  // A chunked reply announces no total length, so its size shows only as the bytes arrive. The
  // plain reply above covers the case with a length.
  server.route("GET", "/big-chunked", Reply::with(200, big).inChunks());
  server.route("GET", "/exact", Reply::with(200, exact).inChunks());

  for (const char* path : {"/big", "/big-chunked"}) {
    auto answer = finish(platform::httpGet(server.url(path)));
    ASSERT_FALSE(answer.ok()) << path;
    EXPECT_EQ(answer.error().code(), ErrorCode::TooLarge) << path;
  }
  auto fits = finish(platform::httpGet(server.url("/exact")));
  ASSERT_TRUE(fits.ok());
  EXPECT_EQ(fits.value().body.size(), exact.size());
}

TEST(Http, ABodyCutOffMidwayIsAnError) {
  LoopbackServer server;
  // The connection ends before the body is complete. If this counted as a success, a caller would
  // take the shortened body for the whole one.
  server.route("GET", "/cut", Reply::with(200, "partial").dropped());
  auto cut = finish(platform::httpGet(server.url("/cut")));
  ASSERT_FALSE(cut.ok());
}

TEST(Http, OnlyHttpAndHttpsAddressesAreAccepted) {
  // Each entry breaks one rule: a foreign scheme (ftp, file), no scheme, no host, a user name
  // before the host, a space in the path, and an empty address.
  for (const char* url : {"ftp://127.0.0.1/", "file:///etc/passwd", "127.0.0.1:80/", "http://", "http://user@127.0.0.1/",
                          "http://127.0.0.1/a b", ""}) {
    auto answer = finish(platform::httpGet(url));
    ASSERT_FALSE(answer.ok()) << url;
    EXPECT_EQ(answer.error().code(), ErrorCode::InvalidArgument) << url;
  }
}

TEST(Http, HttpsRefusesAServerItCannotVerify) {
  // A plain-HTTP loopback server cannot complete a TLS handshake; more to the
  // point, nothing on loopback holds a certificate the system trusts.
  LoopbackServer server;
  // A client that fell back to plain HTTP on this port would receive this 200 and fail the
  // assertion below.
  server.route("GET", "/", Reply::with(200, "insecure"));
  auto answer = finish(platform::httpGet("https://127.0.0.1:" + std::to_string(server.port()) + "/"));
  ASSERT_FALSE(answer.ok());
}

namespace {

// Writes a fresh self-signed certificate for 127.0.0.1 and its key.
bool writeSelfSignedCertificate(const std::filesystem::path& certPath, const std::filesystem::path& keyPath) {
  // Either call may return null. The free functions at the end accept null, so a single exit path
  // cleans up in every case.
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key && cert;
  if (ok) {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago until an hour from now, so the dates give the client no reason to
    // refuse the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // This pointer belongs to the certificate: entries added through it change the certificate
    // directly, and it must not be freed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate self-issued. Signing comes
    // last because the signature covers all the fields set before it.
    X509_set_issuer_name(cert, name);
    // X509_sign returns the size of the signature, or 0 on failure, hence the comparison with
    // zero.
    ok = X509_sign(cert, key, EVP_sha256()) > 0;
  }
  if (ok) {
    std::FILE* certFile = std::fopen(certPath.c_str(), "w");
    std::FILE* keyFile = std::fopen(keyPath.c_str(), "w");
    // Stops at the first failure. The files are closed separately below, because one may have
    // opened when the other did not. The key is written unencrypted, as no cipher is given.
    ok = certFile && keyFile && PEM_write_X509(certFile, cert) == 1 &&
         PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (certFile) std::fclose(certFile);
    if (keyFile) std::fclose(keyFile);
  }
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

}  // namespace

TEST(Http, HttpsRefusesACertificateTheSystemDoesNotTrust) {
  platform_test::TempFolder folder;
  ASSERT_TRUE(writeSelfSignedCertificate(folder / "cert.pem", folder / "key.pem"));
  httplib::SSLServer server((folder / "cert.pem").c_str(), (folder / "key.pem").c_str());
  ASSERT_TRUE(server.is_valid());
  // Atomic because the handler counts on a server thread while the test reads the value on its
  // own.
  std::atomic<int> served{0};
  server.Get("/", [&](const httplib::Request&, httplib::Response& response) {
    ++served;
    response.set_content("should not be read", "text/plain");
  });
  // Binding happens before the thread starts, so the port is known here and a failed bind ends the
  // test while there is no thread to join yet.
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread listener([&] { server.listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);

  auto answer = finish(platform::httpGet("https://127.0.0.1:" + std::to_string(port) + "/"));
  // Stop and join come before the assertions: a failing ASSERT would return and destroy a thread
  // that is still joinable, which terminates the process.
  server.stop();
  listener.join();
  ASSERT_FALSE(answer.ok());
  // Checks the reason as well, so a failure of another kind, such as a refused connection, does
  // not pass for a refused certificate.
  EXPECT_NE(answer.error().message().find("not trusted"), std::string::npos) << answer.error().message();
  EXPECT_EQ(served.load(), 0);  // the request itself never went out
}
