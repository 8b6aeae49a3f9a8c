/*
 * Runs the network client against servers on the loopback address and checks what it sends, what
 * it refuses and whom it answers. A test registers handlers on its server; send() then starts a
 * request, settles the runtime's loop and returns the answer as an Outcome. Handlers run on the
 * server's threads and leave what they saw in locals of the test, read after the answer. The last
 * two tests check the loop's outside work and the parsing of origins without a server.
 */
#include "platform/net/network_http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <thread>

#include "platform/core/trace.h"
#include "platform/net/web_address.h"
#include "support/loopback_serving.h"
#include "support/test_runtime.h"

namespace varnelt::test {
namespace {

using namespace std::chrono_literals;

/// A loopback server with a handler per path, stopped when it goes.
class Loopback {
public:
    // The port is bound before the thread starts, so url() is right as soon as the object exists
    // and a request made at once finds an open socket. The one-second keep-alive limits how long
    // an idle connection can hold one of the server's workers.
    Loopback() {
        server_.set_keep_alive_timeout(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = serveInBackground(server_);
    }
    // Stopping makes the listening return; without it join() would wait forever, and without
    // join() the thread's destructor would end the program.
    ~Loopback() {
        server_.stop();
        thread_.join();
    }
    httplib::Server& operator*() { return server_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

/// What came of a request.
struct Outcome {
    // Empty whenever an HTTP answer came, whatever its status: a 401 counts as true, and only an
    // error from the client as false.
    std::optional<ErrorCode> failure;
    int status = 0;
    std::string body;  ///< Or the failure's message.

    explicit operator bool() const { return !failure; }
};

class HttpClientTest : public testing::Test {
protected:
    // The callback writes to a local while the loop settles, so the scope has to last until then.
    // A missing answer throws, because a default Outcome has no failure and would read as success.
    Outcome send(HttpRequest request) {
        std::optional<Outcome> outcome;
        Scope scope;
        client->send(std::move(request), scope.pending([&](const Result<HttpResponse>& answer) {
            outcome = answer ? Outcome{{}, answer->status, std::string(asText(answer->body))}
                             : Outcome{answer.error().code, 0, answer.error().message};
        }));
        run.settle();
        if (!outcome) throw std::logic_error("No answer came");
        return *outcome;
    }

    // Members are destroyed in reverse order, so the server outlasts the runtime and the client
    // that may still be talking to it.
    Loopback server;
    std::shared_ptr<HttpClient> client = makeNetworkHttpClient();
    TestRuntime run;
};

TEST_F(HttpClientTest, ErrorAnswersKeepTheirStatusAndBody) {
    (*server).Get("/missing", [](const auto&, auto& response) {
        response.status = 401;
        response.set_content(R"({"error":"invalid_token"})", "application/json");
    });
    const auto answer = send({.url = server.url("/missing")});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.body, R"({"error":"invalid_token"})");
}

TEST_F(HttpClientTest, VariablesAreFormEncodedInTheQueryOfAGetAndTheBodyOfAPost) {
    std::string query, body, type;
    (*server).Get("/get", [&](const httplib::Request& request, auto&) { query = request.get_param_value("secret"); });
    (*server).Post("/post", [&](const httplib::Request& request, auto&) {
        body = request.body;
        type = request.get_header_value("Content-Type");
    });
    const HttpFields fields{{"secret", "a+b/c= d&e"}, {"id", "1"}};
    // The address already has a query, so the variables must be joined to it. The server hands the
    // value back decoded, while the post body is compared raw: + becomes %2B, a space becomes +,
    // and the fields keep their order.
    ASSERT_TRUE(send({.url = server.url("/get?x=1"), .variables = fields}));
    ASSERT_TRUE(send({.method = HttpMethod::Post, .url = server.url("/post"), .variables = fields}));
    EXPECT_EQ(query, "a+b/c= d&e");
    EXPECT_EQ(body, "secret=a%2Bb%2Fc%3D+d%26e&id=1");
    EXPECT_EQ(type, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, RefusesWhatItMustNotFetch) {
    (*server).Get("/endless", [](const auto&, httplib::Response& response) {
        // Chunked, so no length is announced and the limit of 1 MiB can only be noticed while the
        // body arrives; sixteen chunks of 64 KiB just reach it. The end at 64 MiB bounds the
        // transfer regardless.
        response.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
            const std::string chunk(64 * 1024, 'x');
            return offset < (64u << 20) && sink.write(chunk.data(), chunk.size());
        });
    });
    (*server).Get("/declared", [](const auto&, httplib::Response& response) {
        response.set_content(std::string(4096, 'x'), "text/plain");
    });
    (*server).Get("/silent", [](const auto&, auto& response) {
        // Three times the request's timeout of 200 ms, which leaves a slow machine some margin.
        std::this_thread::sleep_for(600ms);
        response.set_content("late", "text/plain");
    });
    const struct {
        HttpRequest request;
        ErrorCode code;
    } cases[] = {
        {{.url = "file:///etc/passwd"}, ErrorCode::Invalid},
        {{.url = "http://user@127.0.0.1/"}, ErrorCode::Invalid},
        {{.url = server.url("/endless"), .maxBodySize = 1 << 20}, ErrorCode::TooLarge},
        {{.url = server.url("/declared"), .maxBodySize = 1000}, ErrorCode::TooLarge},
        {{.url = server.url("/silent"), .timeout = 200ms}, ErrorCode::Network},
        {{.url = "http://127.0.0.1:1/"}, ErrorCode::Network},
    };
    for (const auto& [request, code] : cases) {
        const auto answer = send(request);
        ASSERT_FALSE(answer) << request.url;
        EXPECT_EQ(answer.failure, code) << request.url;
    }
}

TEST_F(HttpClientTest, AuthorizationStaysWithItsOrigin) {
    // Both servers share the host and differ only in port, which is enough to make another origin.
    Loopback other;
    std::vector<std::string> seen;
    const auto record = [&](const httplib::Request& request, auto& response) {
        seen.push_back(request.get_header_value("Authorization"));
        response.set_content("ok", "text/plain");
    };
    (*server).Get("/here", record);
    (*other).Get("/there", record);
    (*server).Get("/stay", [&](const auto&, auto& response) { response.set_redirect(server.url("/here")); });
    (*server).Get("/leave", [&](const auto&, auto& response) { response.set_redirect(other.url("/there")); });

    for (const char* path : {"/stay", "/leave"}) {
        const auto answer = send({.url = server.url(path), .headers = {{"Authorization", "Bearer secret"}}});
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer.body, "ok");
    }
    // httplib gives an empty string for a header that was not sent.
    EXPECT_EQ(seen, (std::vector<std::string>{"Bearer secret", ""}));
}

/// A certificate for 127.0.0.1 that signs itself, as a stranger's server would have.
struct SelfSigned {
    SelfSigned() {
        // X.509 counts versions from zero, so 2 stands for version 3.
        X509_set_version(certificate.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
        X509_set_pubkey(certificate.get(), key.get());
        X509_NAME* name = X509_get_subject_name(certificate.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // The issuer is the certificate's own subject, which makes it self-signed. The signature
        // comes last because it covers the fields set before it.
        X509_set_issuer_name(certificate.get(), name);
        X509_sign(certificate.get(), key.get(), EVP_sha256());
    }

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_RSA_gen(2048), &EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate{X509_new(), &X509_free};
};

TEST_F(HttpClientTest, PeerWhoseCertificateCannotBeVerifiedGetsNoRequest) {
    SelfSigned identity;
    httplib::SSLServer tls(identity.certificate.get(), identity.key.get());
    std::atomic<bool> asked = false;
    tls.Get("/", [&](const auto&, auto& response) {
        asked = true;
        response.set_content("hello", "text/plain");
    });
    ASSERT_TRUE(tls.is_valid());
    const int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });
    // It does answer whoever does not check.
    httplib::SSLClient careless("127.0.0.1", port);
    careless.enable_server_certificate_verification(false);
    // Without this probe a server that failed to start would also leave the flag false, and the
    // test would prove nothing. The probe sets the flag itself, hence the reset.
    const auto probe = careless.Get("/");
    ASSERT_TRUE(probe && probe->body == "hello");
    asked = false;

    // The user reads which address refused; the trace says why, and shows nothing of what the request carried.
    const std::string origin = "https://127.0.0.1:" + std::to_string(port);
    setTracing(true);
    testing::internal::CaptureStderr();
    const auto answer = send({.url = origin + "/photos?access_token=secret", .variables = {{"page", "2"}}});
    setTracing(false);
    const std::string trace = testing::internal::GetCapturedStderr();
    tls.stop();
    serving.join();
    EXPECT_EQ(answer.failure, ErrorCode::Untrusted);
    EXPECT_EQ(answer.body, "The secure connection to " + origin + " was refused for its certificate");
    EXPECT_FALSE(asked);
    EXPECT_EQ(trace.find("The certificate of " + origin + " was refused: "), 0u) << trace;
    EXPECT_NE(trace.find("self-signed"), std::string::npos) << trace;
    for (const char* carried : {"secret", "photos", "page"}) EXPECT_EQ(trace.find(carried), std::string::npos) << trace;
}

TEST_F(HttpClientTest, AnAbandonedTransferAnswersNobodyAndLeavesTheLoopFree) {
    (*server).Get("/slow", [](const auto&, auto& response) {
        std::this_thread::sleep_for(300ms);
        response.set_content("late", "text/plain");
    });
    Scope scope;
    bool answered = false;
    client->send({.url = server.url("/slow")}, scope.pending([&] { answered = true; }));
    EXPECT_TRUE(loop().busy());
    scope.cancel();
    run.settle();
    EXPECT_FALSE(loop().busy());
    EXPECT_FALSE(answered);
}

TEST(OutsideWork, ArrivesLaterFromAnyThreadWithoutHoldingUpWhatWasAskedAfterIt) {
    TestRuntime run;
    std::vector<int> order;
    const auto record = [&] { return run.pending([&](int value) { order.push_back(value); }); };
    // The function returned here may be called from another thread. Until it is, the loop counts
    // as busy, yet runReady() does not wait for it and delivers the 2 that was posted later.
    const auto arrive = loop().expect<int>(record(), [] {});
    loop().post<int>(record(), 2);
    loop().runReady();
    EXPECT_EQ(order, std::vector<int>{2});
    EXPECT_TRUE(loop().busy());

    std::thread([&] { arrive(1); }).join();
    // The value has arrived but its callback has not run: it waits for the next runReady() instead
    // of running on the thread that brought it.
    EXPECT_EQ(order, std::vector<int>{2});
    loop().runReady();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_FALSE(loop().busy());
}

TEST(WebAddress, OriginsAreOnlyThoseOfWebAddressesWithAHost) {
    // The host comes out in lower case, and a missing port becomes the scheme's own, here 443.
    EXPECT_EQ(originOf("https://Example.org/a?b"), (Origin{"https", "example.org", 443}));
    EXPECT_EQ(originOf("http://127.0.0.1:8080"), (Origin{"http", "127.0.0.1", 8080}));
    for (const char* refused : {"ftp://example.org", "http://", "http://me@example.org", "/path", ""}) {
        EXPECT_EQ(originOf(refused), std::nullopt) << refused;
    }
    EXPECT_TRUE(isOriginOnly("https://example.org"));
    EXPECT_FALSE(isOriginOnly("https://example.org/"));
    EXPECT_FALSE(isOriginOnly("https://example.org/api"));
}

}  // namespace
}  // namespace varnelt::test
