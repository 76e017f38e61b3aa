/*
 * Pins down two text codecs by table, then the fakes that stand in for the ad, rating and web
 * services. Decoding turns a form-style body into a map, and encoding makes text fit for one
 * segment of a URL path. The fakes note the calls made to them and let a test fire events or
 * answer requests by hand, so the later tests check their behaviour when a handler is absent,
 * replaces itself or asks again.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "fakes/FakeServices.h"
#include "platform/Services.h"

namespace {

using Vars = std::map<std::string, std::string>;

struct DecodeCase {
    const char* body;
    Vars expected;
};

TEST(UrlVariables, DecodeTable) {
    // The body is split at each & and then at the first =, and only then unescaped, so k%3Dx=v%26w
    // gives the key k=x and the value v&w. Empty pieces are skipped, the last duplicate wins, and
    // a % without two hex digits stays as it is: in 50%+off only the plus changes, to a space.
    const DecodeCase cases[] = {
        {"", {}},
        {"gtle=Blue+Door+Room&gtlea=Red%20Room", {{"gtle", "Blue Door Room"}, {"gtlea", "Red Room"}}},
        {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
        {"flag&x=", {{"flag", ""}, {"x", ""}}},
        {"=orphan", {{"", "orphan"}}},
        {"eq=a=b=c", {{"eq", "a=b=c"}}},
        {"k%3Dx=v%26w", {{"k=x", "v&w"}}},
        {"p=50%+off&q=%zz&r=%4&s=%", {{"p", "50% off"}, {"q", "%zz"}, {"r", "%4"}, {"s", "%"}}},
        {"lower=%c3%a9&upper=%C3%A9", {{"lower", "\xC3\xA9"}, {"upper", "\xC3\xA9"}}},
        {"path=..%2F..%2Fetc&q=%3F%23", {{"path", "../../etc"}, {"q", "?#"}}},
        {"raw=\xE2\x82\xAC", {{"raw", "\xE2\x82\xAC"}}},
        {"plus=%2B+", {{"plus", "+ "}}},
        {"dup=first&dup=last", {{"dup", "last"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(rt::decodeUrlVariables(c.body), c.expected);
    }
}

TEST(UrlVariables, NulByteEscapeDecodesIntoTheText) {
    // The length is given because a plain literal would end at the NUL and compare as just x.
    EXPECT_EQ(rt::decodeUrlVariables("a=x%00y").at("a"), std::string("x\0y", 3));
}

struct EncodeCase {
    // A std::string, since one case begins with a NUL byte that a C string could not carry.
    std::string text;
    const char* expected;
};

TEST(PathSegment, EncodeTable) {
    // Letters, digits and - . _ ~ pass through; other bytes become % and two uppercase hex digits,
    // one byte at a time. Escaping the slash keeps ../secret a single segment, and a space is %20,
    // not the plus that decoding also accepts.
    const EncodeCase cases[] = {
        {"", ""},
        {"Blue-Door-Room", "Blue-Door-Room"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"two words", "two%20words"},
        {"../secret", "..%2Fsecret"},
        {"a?b#c&d=e", "a%3Fb%23c%26d%3De"},
        {"100%", "100%25"},
        {"plus+", "plus%2B"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"\xE2\x82\xAC", "%E2%82%AC"},
        {std::string("\0\x7F\xFF", 3), "%00%7F%FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::encodePathSegment(c.text), c.expected);
    }
}

TEST(FakeServices, EventNobodyListensToFailsTheTest) {
    fakes::FakeServices fake = fakes::makeFakeServices();
    // The macro passes only when the statement reports exactly one non-fatal failure containing
    // the text, so a silent fake would fail here.
    EXPECT_NONFATAL_FAILURE(fake.ads->fire(&rt::AdService::Events::screenDismissed), "no handler");
    EXPECT_NONFATAL_FAILURE(fake.rating->fire(rt::RatingService::EventType::Rate), "no handler");
    EXPECT_NONFATAL_FAILURE(fake.web->respond(true), "no web request");
}

TEST(FakeServices, HandlerMayReplaceItsOwnRegistration) {
    fakes::FakeServices fake = fakes::makeFakeServices();
    rt::Services services = fake.services();
    std::vector<std::string> seen;
    rt::AdService::Events events;
    events.received = [&](bool interstitial, const std::string& dimensions) {
        // This replaces the handler while it is still running, and the next line still uses its
        // captures, so the fake has to keep the running handler alive.
        services.ads->setEvents({});
        seen.push_back(dimensions + (interstitial ? " interstitial" : " banner"));
    };
    services.ads->setEvents(events);
    fake.ads->fire(&rt::AdService::Events::received, false, "320x50");
    EXPECT_EQ(seen, (std::vector<std::string>{"320x50 banner"}));
    // One call is the registration above, the other comes from inside the handler.
    EXPECT_EQ(fake.ads->count("setEvents"), 2);
}

TEST(FakeServices, WebAnswersGoOldestFirstAndMayAskAgain) {
    fakes::FakeServices fake = fakes::makeFakeServices();
    std::vector<std::string> answers;
    auto ask = [&](const std::string& url) {
        // The URL is captured by copy because the parameter is gone by the time the answer
        // arrives.
        fake.services().web->getVariables(url, [&, url](bool ok, const rt::WebService::Variables& vars) {
            answers.push_back(url + (ok ? " ok " : " failed ") + (vars.count("gtle") ? vars.at("gtle") : ""));
            // This adds a request while an earlier one is still being answered.
            if (url == "first") fake.services().web->getVariables("again", [](bool, const auto&) {});
        });
    };
    ask("first");
    ask("second");
    // The first answer leaves second and again waiting in that order, so the failure goes to
    // second and again remains.
    fake.web->respond(true, {{"gtle", "Blue Door Room"}});
    fake.web->respond(false);
    EXPECT_EQ(answers, (std::vector<std::string>{"first ok Blue Door Room", "second failed "}));
    ASSERT_EQ(fake.web->pending.size(), 1u);
    EXPECT_EQ(fake.web->pending.front().url, "again");
    EXPECT_EQ(fake.web->calls,
              (std::vector<std::string>{"getVariables(first)", "getVariables(second)", "getVariables(again)"}));
}

}  // namespace
