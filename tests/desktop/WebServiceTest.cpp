/*
 * Checks the desktop's web service: which addresses it opens, that a refused one is logged, and
 * that fetched variables are handed over as the runtime advances. The fetch test uses a test
 * server of its own and drives the runtime by hand.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../platform/HttpTestServer.h"

#include "platform/Runtime.h"
#include "platform/sdl/WebService.h"

TEST(DesktopWeb, OnlyHttpAndHttpsAddressesAreWebAddresses) {
    struct Case {
        const char* url;
        bool web;
    } cases[] = {
        {"http://example.com/game/", true}, {"https://example.com", true}, {"HTTPS://EXAMPLE.COM", true},
        {"ftp://example.com", false},       {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
        {"http://", false},                 {" http://example.com", false}, {"", false},
        {"market://details?id=1", false},
    };
    // The scheme is matched in either case and needs something after its slashes. A leading blank
    // is enough for a refusal.
    for (const auto& c : cases) EXPECT_EQ(rt::desktop::isWebAddress(c.url), c.web) << c.url;
}

TEST(DesktopWeb, RefusedAddressIsLogged) {
    rt::Runtime runtime;
    runtime.log.setQuiet(true);
    rt::desktop::WebService web(runtime);
    web.open("file:///etc/passwd");
    auto lines = runtime.log.take();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("file:///etc/passwd"), std::string::npos);
}

TEST(DesktopWeb, VariablesAnswerOnTheGameThreadNotInsideTheCall) {
    HttpTestServer server;
    server.answer("/myfile.php", HttpTestServer::Reply::with(200, "gtle=Blue+Door+Room"));
    rt::Runtime runtime;
    rt::desktop::WebService web(runtime);
    int answers = 0;
    rt::WebService::Variables got;
    web.getVariables(server.base() + "/myfile.php", [&](bool success, const rt::WebService::Variables& vars) {
        ++answers;
        EXPECT_TRUE(success);
        got = vars;
    });
    // Nothing has advanced the runtime yet, so the callback must not have run, even if the server
    // has already answered.
    EXPECT_EQ(answers, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Advancing by 0 hands over an answer that has come in, and the short sleep leaves the fetch
    // time to finish. The deadline turns a lost answer into a failure instead of an endless wait.
    while (answers == 0 && std::chrono::steady_clock::now() < deadline) {
        runtime.advance(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(answers, 1);
    // The reply is form-encoded, so its plus signs come back as spaces.
    EXPECT_EQ(got["gtle"], "Blue Door Room");
}

TEST(DesktopWeb, OpensTheShippedPageAsAFileAtOneOfItsSectionsAndNoOtherFile) {
    namespace fs = std::filesystem;
    // The space in the folder's name has to be escaped in an address, so the cases also show that
    // escapes are decoded before paths are compared.
    const fs::path content = fs::temp_directory_path() / ("eh-web content " + std::to_string(::getpid()));
    fs::create_directories(content / "walkthrough");
    std::ofstream(content / "walkthrough" / "index.html") << "<html></html>";
    std::ofstream(content / "manifest.json") << "{}";
    rt::Runtime runtime;
    rt::desktop::WebService web(runtime, {content / "walkthrough" / "index.html"});
    // The content folder's path as a file address, each part escaped.
    std::string folder = "file://";
    // relative_path() leaves out the root, so each part gets its slash here. The address then has
    // three slashes after the colon, which means it names no host.
    for (const auto& part : content.relative_path()) folder += "/" + rt::encodePathSegment(part.string());
    struct Case {
        std::string url;
        bool opens;
    } cases[] = {
        {folder + "/walkthrough/index.html", true},
        {folder + "/walkthrough/index.html#step-12", true},
        {folder + "/walkthrough/../walkthrough/index.html#step-1", true},
        {"FILE://" + folder.substr(7) + "/walkthrough/index.html", true},
        {folder + "/walkthrough/index.html?step=1", false},
        {folder + "/walkthrough/index.html#step-1\"onload", false},
        {folder + "/manifest.json", false},
        {folder + "/walkthrough/index.html%00.txt", false},
        {folder + "/walkthrough/index.htm%6", false},
        {"file:///etc/passwd", false},
        {"file://host" + folder.substr(7) + "/walkthrough/index.html", false},
        {"https://example.com/walkthrough/index.html#step-3", true},
    };
    // The listed page may be reached through .. and with a plain section name. A query, a quote in
    // the section, an encoded zero byte, a cut-off escape or a host is refused. manifest.json
    // exists, so it is refused for not being listed, not for being absent.
    for (const Case& c : cases) EXPECT_EQ(web.opens(c.url), c.opens) << c.url;
    fs::remove_all(content);
}
