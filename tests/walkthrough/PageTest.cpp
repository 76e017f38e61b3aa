// The walkthrough page as shipped in content/walkthrough: the solver's route as it stands now, a
// section with its picture for every step, within the size the page may have, and every section
// the game opens is there.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "House.h"
#include "services/walkthrough/StepWords.h"
#include "services/walkthrough/WalkthroughPage.h"

namespace {

namespace fs = std::filesystem;
using namespace walkthrough;

const fs::path kPageDir = fs::path(ESCAPE_HOUSE_CONTENT) / "walkthrough";
// 40 × 1024 is 40,960 bytes for one picture. Fifty-one pictures of that size come to 2,088,960
// bytes, just under the 2,097,152 the whole page may have, so a page with more steps needs
// pictures that are smaller on average.
constexpr std::uintmax_t kMaxPicture = 40 * 1024;
constexpr std::uintmax_t kMaxPage = 2 * 1024 * 1024;

struct PageSection {
    int step;
    std::string key;
    std::string body;
};

// Reads index.html afresh on each call and gives the sections in file order, not sorted by step. A
// file that cannot be opened reads as empty text and so gives an empty list.
std::vector<PageSection> sections() {
    std::ifstream in(kPageDir / "index.html");
    std::stringstream text;
    text << in.rdbuf();
    // Kept in a named string because the regex iterators below point into it while they run.
    const std::string page = text.str();
    std::vector<PageSection> out;
    // The attributes must stand in exactly this order and spacing for a section to be seen. [\s\S]
    // is used because a dot would stop at a line break, and the lazy *? ends each body at its own
    // closing tag instead of running on to the last one.
    const std::regex section(R"re(<section class="step" id="step-(\d+)" data-key="([^"]*)">([\s\S]*?)</section>)re");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), section); it != std::sregex_iterator(); ++it)
        out.push_back({std::stoi((*it)[1]), (*it)[2], (*it)[3]});
    return out;
}

TEST_F(House, ThePageHoldsTheSolversRouteOneSectionAStep) {
    const Route& route = newGameRoute();
    auto page = sections();
    // Fatal, because the loop indexes the route's steps by the page's positions.
    ASSERT_EQ(page.size(), route.steps.size()) << "make the page again: tools/walkthrough/make_page.py";
    for (size_t i = 0; i < page.size(); ++i) {
        EXPECT_EQ(page[i].step, static_cast<int>(i) + 1);
        EXPECT_EQ(page[i].key, stepKey(model(), route.steps[i])) << "step " << i + 1;
        const std::string& body = page[i].body;
        // A nudge first; the answer and its picture only behind "Show the answer".
        size_t nudge = body.find("<p class=\"nudge\">"), details = body.find("<details>"),
               answer = body.find("<p class=\"answer\">");
        EXPECT_LT(nudge, details) << "step " << i + 1;
        EXPECT_LT(details, answer) << "step " << i + 1;
        EXPECT_NE(body.find("<summary>Show the answer</summary>"), std::string::npos) << "step " << i + 1;
        EXPECT_NE(body.find("<img src=\"step-" + std::to_string(i + 1) + ".webp\""), std::string::npos) << "step " << i + 1;
    }
}

TEST_F(House, EveryStepHasItsPictureAndThePageStaysSmall) {
    std::uintmax_t total = fs::file_size(kPageDir / "index.html");
    std::set<std::string> pictures;
    for (const PageSection& s : sections()) {
        fs::path picture = kPageDir / ("step-" + std::to_string(s.step) + ".webp");
        // Fatal, because file_size throws for a file that is not there.
        ASSERT_TRUE(fs::exists(picture)) << picture;
        std::uintmax_t size = fs::file_size(picture);
        EXPECT_LE(size, kMaxPicture) << picture;
        total += size;
        // A WebP file opens with "RIFF", four bytes of size, then "WEBP". The zeros make a file
        // shorter than twelve bytes fail the comparison.
        char head[12] = {};
        std::ifstream(picture, std::ios::binary).read(head, sizeof head);
        EXPECT_EQ(std::string(head, 4) + std::string(head + 8, 4), "RIFFWEBP") << picture;
        pictures.insert(picture.filename().string());
    }
    EXPECT_LE(total, kMaxPage);
    // The other direction: a picture left behind by a step that is gone fails here.
    for (const auto& entry : fs::directory_iterator(kPageDir)) {
        if (entry.path().extension() != ".webp") continue;
        EXPECT_TRUE(pictures.count(entry.path().filename().string())) << "a picture of no step: " << entry.path();
    }
}

TEST_F(House, EverySectionTheGameOpensIsOnThePage) {
    std::set<int> onThePage;
    for (const PageSection& s : sections()) onThePage.insert(s.step);
    const Route& route = newGameRoute();
    const HouseState start = model().newGame();
    Solver solver(model());
    // Worked out once from the new game and handed to each solve below.
    auto needs = solver.needsFrom(start);
    // Along the page's way, and off it: the game's own choice of section from each.
    std::vector<HouseState> states{start};
    // The bound leaves out the last state, where the player is already out and no section is due.
    // The others are sampled after steps 1, 8, 15 and so on.
    for (size_t k = 0; k + 1 < route.states.size(); k += 7) states.push_back(route.states[k]);
    HouseState detour = start;
    // Flag and bar are set together: an item marked as taken but held nowhere could count as lost.
    detour.flags[flag("wheel_taken")] = true;
    detour.bar[1] = true;
    states.push_back(detour);
    for (const HouseState& s : states) {
        auto rest = solver.solve(s, needs.get());
        ASSERT_TRUE(rest);
        int section = pageStepFor(start, route, s, *rest);
        ASSERT_GE(section, 1);
        EXPECT_TRUE(onThePage.count(section)) << "#step-" << section;
    }
}

TEST_F(House, TheNamesFileNamesAllThatAStepOfTheHouseMayName) {
    StepWriter writer(model(), HouseNames::read(fs::path(ESCAPE_HOUSE_CONTENT) / "house-names.json"));
    // Compared with an empty list, so that a failure prints the names that are missing.
    EXPECT_EQ(writer.missingNames(), std::vector<std::string>{});
}

}  // namespace
