// The content must hold every class, instance, label and frame the code relies on.
#include <gtest/gtest.h>

#include "Game.h"

TEST(Content, HasEverythingTheCodeNeeds) {
    rt::Runtime runtime;
    runtime.log.setQuiet(true);
    game::install(runtime);
    ASSERT_NO_THROW(runtime.library.load(ESCAPE_HOUSE_CONTENT));
    std::vector<std::string> gaps = runtime.needs.check(runtime.library);
    for (auto& [className, factory] : runtime.registry.all())
        if (!runtime.library.clip(className)) gaps.push_back("scripted class " + className + " has no clip file");
    std::string all;
    for (auto& g : gaps) all += "\n  " + g;
    EXPECT_TRUE(gaps.empty()) << gaps.size() << " gaps:" << all;
}

// The game parses its pictures after its first frame: a broken one must not wait for a player.
TEST(Content, EveryPictureParses) {
    rt::Runtime runtime;
    runtime.log.setQuiet(true);
    ASSERT_NO_THROW(runtime.library.load(ESCAPE_HOUSE_CONTENT));
    std::string all;
    for (auto& fault : runtime.library.pictureFaults()) all += "\n  " + fault;
    EXPECT_EQ(all, "");
}
