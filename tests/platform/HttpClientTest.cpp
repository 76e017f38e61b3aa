// The HTTP client against a real server on 127.0.0.1: answers, failures, limits and threads.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/HttpClient.h"
#include "platform/HttpTestServer.h"
#include "platform/Runtime.h"

namespace {

using Response = rt::HttpClient::Response;
using Reply = HttpTestServer::Reply;

// Hands over answers until `done` holds or five seconds of real time have passed.
template <class Done>
bool pumpUntil(rt::HttpClient& http, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the clock, so one that already holds returns true with
    // nothing delivered. Callbacks run on the calling thread, between the short sleeps.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        http.deliverFinished();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Turns the callback into a return value: the lambda copies the response into `answer` and the
// pump runs until it is filled. After five seconds without one the test is marked failed and the
// result is empty, so callers check it before reading it.
std::optional<Response> fetch(rt::HttpClient& http, const std::string& url) {
    std::optional<Response> answer;
    http.get(url, [&](const Response& r) { answer = r; });
    if (!pumpUntil(http, [&] { return answer.has_value(); })) ADD_FAILURE() << "no answer for " << url;
    return answer;
}

struct Http : ::testing::Test {
    // Declared before the client so that it is destroyed after it: the client ends while the
    // server is still there.
    HttpTestServer server;
    // The body rows stand on either side of 1024 bytes, and 400 ms keeps the wait for a timeout
    // short.
    rt::HttpClient http{{.maxBodyBytes = 1024, .timeoutMs = 400}};
};

TEST_F(Http, AnswersAndFailures) {
    struct Case {
        const char* what;
        HttpTestServer::Reply reply;
        bool ok;
        std::string body;
        std::string error;  // part of the reason
    };
    const Case cases[] = {
        {"a plain answer", Reply::with(200, "gtle=A&gtlea=B"), true, "gtle=A&gtlea=B", ""},
        {"a body exactly at the limit", Reply::with(200, std::string(1024, 'x')), true, std::string(1024, 'x'), ""},
        {"a body over the limit", Reply::with(200, std::string(1025, 'x')), false, "", "larger than 1024 bytes"},
        {"not found", Reply::with(404, "missing"), false, "", "status 404"},
        {"a server fault", Reply::with(500, "oops"), false, "", "status 500"},
        {"a server that never answers", Reply::silence(), false, "", "timed out"},
        {"a redirect to another web path", Reply::redirect("/ok"), true, "fine", ""},
        {"a redirect out of the web", Reply::redirect("file:///etc/passwd"), false, "", ""},
    };
    // The redirect row ends here, which is why it expects the body "fine" and not the empty one of
    // the redirect itself.
    server.answer("/ok", Reply::with(200, "fine"));
    int n = 0;
    for (const Case& c : cases) {
        std::string path = "/case" + std::to_string(n++);
        server.answer(path, c.reply);
        auto answer = fetch(http, server.base() + path);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->ok, c.ok) << c.what << ": " << answer->error;
        EXPECT_EQ(answer->body, c.body) << c.what;
        // An empty `c.error` is found at position 0, so the successes and the redirect to a file
        // pass here whatever the reason says. The next line settles whether there is a reason at
        // all.
        EXPECT_NE(answer->error.find(c.error), std::string::npos) << c.what << ": " << answer->error;
        EXPECT_EQ(answer->error.empty(), c.ok) << c.what;
    }
}

TEST_F(Http, OnlyWebAddressesAreFetched) {
    std::string hostPort = server.base().substr(std::string("http://").size());
    const std::string urls[] = {"ftp://" + hostPort + "/x", "file:///etc/passwd", "gopher://" + hostPort + "/",
                                "not an address", ""};
    for (const std::string& url : urls) {
        auto answer = fetch(http, url);
        ASSERT_TRUE(answer) << url;
        EXPECT_FALSE(answer->ok) << url;
    }
    EXPECT_TRUE(server.requested().empty());
}

TEST_F(Http, AnswersArriveOnlyThroughDeliveryOnTheCallersThread) {
    server.answer("/a", Reply::with(200, "one"));
    std::thread::id ranOn;
    int calls = 0;
    http.get(server.base() + "/a", [&](const Response&) {
        ranOn = std::this_thread::get_id();
        ++calls;
    });
    http.get("file:///etc/passwd", [&](const Response&) { ++calls; });
    EXPECT_EQ(calls, 0) << "not inside get";
    // Time for the local answer to come in, so that a callback run from another thread would
    // already have been counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(calls, 0) << "not before delivery";
    // The refused file address is answered through delivery too, which makes two calls.
    ASSERT_TRUE(pumpUntil(http, [&] { return calls == 2; }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(http.pending(), 0u);
}

TEST_F(Http, CancelledRequestsNeverAnswer) {
    server.answer("/slow", Reply::silence());
    server.answer("/fast", Reply::with(200, "x"));
    int calls = 0;
    http.get(server.base() + "/slow", [&](const Response&) { ++calls; });
    http.get(server.base() + "/fast", [&](const Response&) { ++calls; });
    http.cancelAll();
    EXPECT_EQ(http.pending(), 0u);
    // Longer than the 400 ms timeout, so the silent request would by now have had a failure to
    // deliver as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    http.deliverFinished();
    EXPECT_EQ(calls, 0);
    // The client still works afterwards.
    auto answer = fetch(http, server.base() + "/fast");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
}

TEST_F(Http, ClientEndsWithARequestInFlight) {
    server.answer("/slow", Reply::silence());
    auto client = std::make_unique<rt::HttpClient>();
    client->get(server.base() + "/slow", [](const Response&) { ADD_FAILURE() << "answered after its end"; });
    // The server records a path before it holds back the reply, so a non-empty list proves the
    // request has arrived and is still open.
    ASSERT_TRUE(pumpUntil(*client, [&] { return !server.requested().empty(); }));
    auto started = std::chrono::steady_clock::now();
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3)) << "it does not wait for the answer";
}

TEST_F(Http, VariablesAreDecodedAndFailuresLogged) {
    rt::Runtime runtime;
    runtime.log.setQuiet(true);
    // Pairs must be split before they are decoded: %26 becomes an ampersand, and decoding first
    // would cut "Red&Gold" after "Red". Both + and %20 stand for a space.
    server.answer("/myfile.php", Reply::with(200, "gtle=Blue+Door%20Room&gtlea=Red%26Gold"));
    std::optional<std::map<std::string, std::string>> vars;
    rt::getUrlVariables(http, server.base() + "/myfile.php", [&](bool ok, const auto& v) {
        EXPECT_TRUE(ok);
        vars = v;
    });
    ASSERT_TRUE(pumpUntil(http, [&] { return vars.has_value(); }));
    EXPECT_EQ((*vars)["gtle"], "Blue Door Room");
    EXPECT_EQ((*vars)["gtlea"], "Red&Gold");

    std::optional<bool> failed;
    // No reply is set for this path, so the server falls back to 404 and the callback gets false
    // with an empty map.
    rt::getUrlVariables(http, server.base() + "/nothing", [&](bool ok, const auto& v) {
        EXPECT_TRUE(v.empty());
        failed = !ok;
    });
    ASSERT_TRUE(pumpUntil(http, [&] { return failed.has_value(); }));
    EXPECT_TRUE(*failed);
    auto lines = runtime.log.take();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("/nothing failed: the server answered with status 404"), std::string::npos) << lines.back();
}

}  // namespace
