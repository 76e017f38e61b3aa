#include <gtest/gtest.h>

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
    rt::Runtime runtime;
    rt::desktop::WebService web(runtime);
    int answers = 0;
    bool ok = true;
    web.getVariables("http://example.com/myfile.php", [&](bool success, const rt::WebService::Variables& vars) {
        ++answers;
        ok = success;
        EXPECT_TRUE(vars.empty());
    });
    EXPECT_EQ(answers, 0);
    runtime.advance(0);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ok);
}
