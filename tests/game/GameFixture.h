#pragma once
// Boots the real game with its real content on a runtime with fake services and a fresh store.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "Ads.h"
#include "Game.h"
#include "MyVar.h"
#include "fakes/FakeServices.h"
#include "inventory/HousePaths.h"

struct GameFixture : ::testing::Test {
    std::filesystem::path dataDir;
    fakes::FakeServices fake = fakes::makeFakeServices();
    std::unique_ptr<rt::Runtime> runtime;

    GameFixture() {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string testName = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(testName.begin(), testName.end(), '/', '_');  // parameterised names hold slashes
        dataDir = std::filesystem::temp_directory_path() / ("eh-game-" + std::to_string(::getpid()) + "-" + testName);
        std::filesystem::remove_all(dataDir);
        boot();
    }
    ~GameFixture() override {
        runtime.reset();
        std::filesystem::remove_all(dataDir);
    }

    // Starts the game as a process start would: the class-level state is at its start values.
    void boot() {
        runtime.reset();
        MyVar::reset_fun();
        MyVar::lastFrame = 0;
        runtime = std::make_unique<rt::Runtime>();
        runtime->log.setQuiet(true);
        runtime->services = services(*runtime);
        runtime->dataDir = dataDir;
        game::install(*runtime);
        runtime->loadContent(ESCAPE_HOUSE_CONTENT);
        runtime->start();
    }
    // The services a boot hands the game; a suite may give some real ones, made for the runtime.
    virtual rt::Services services(rt::Runtime&) { return fake.services(); }
    // Ends the process and starts it again on the same data folder.
    void relaunch() {
        runtime->dispatchAppEvent(rt::EventType::Exiting);
        boot();
    }

    Ads& ads() { return *Ads::instance(); }
    rt::Stage& stage() { return runtime->stage(); }

    // Advances time in display-sized steps, as a 60 Hz screen would.
    void wait(double ms) {
        while (ms > 0) {
            double step = std::min(ms, 1000.0 / 60);
            runtime->advance(step);
            ms -= step;
        }
    }

    rt::DisplayObject* find(const std::string& path) {
        rt::DisplayObject* o = &ads();
        std::stringstream parts(path);
        std::string part;
        while (o && std::getline(parts, part, '.')) o = o->getChildByName(part);
        return o;
    }
    rt::MovieClip* clip(const std::string& path) { return dynamic_cast<rt::MovieClip*>(find(path)); }

    // The point of the object nearest its centre that really hits it; none when nothing of it can
    // be hit (hidden, covered or locked).
    std::optional<rt::Point> hitPoint(const std::string& path) {
        rt::DisplayObject* o = find(path);
        if (!o) return std::nullopt;
        rt::Rect b = o->getBounds(nullptr);
        rt::Point c = b.centre();
        for (int ring = 0; ring < 40; ++ring) {
            for (int dx = -ring; dx <= ring; ++dx)
                for (int dy = -ring; dy <= ring; ++dy) {
                    if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                    rt::Point p{c.x + dx * b.width / 80, c.y + dy * b.height / 80};
                    if (!b.contains(p)) continue;
                    if (o->contains(stage().hitTarget(p))) return p;
                }
        }
        return std::nullopt;
    }

    // The shown objects under `in` with a pointer handler that can fire: none of their ancestors
    // keeps the pointer from its children.
    std::vector<rt::DisplayObject*> armedControls(rt::DisplayObject& in) {
        std::vector<rt::DisplayObject*> found;
        auto look = [&](auto& self, rt::DisplayObject& o) -> void {
            for (const auto& child : o.children()) {
                if (!child->visible() || child->alpha() <= 0) continue;
                if (child->hasEventListener(rt::EventType::PointerDown) || child->hasEventListener(rt::EventType::Click))
                    found.push_back(child.get());
                if (child->mouseChildren) self(self, *child);
            }
        };
        if (in.mouseChildren) look(look, in);
        return found;
    }

    // Presses and releases on the object at its first point that really hits it.
    // Returns false when nothing of it can be hit.
    bool tap(const std::string& path) {
        auto p = hitPoint(path);
        if (!p) return false;
        stage().pointerDown(*p);
        stage().pointerUp(*p);
        return true;
    }

    // Presses the item in the bar; false when it cannot be pressed there.
    bool press(int id) {
        auto p = hitPoint(house::barItem(id));
        if (!p) return false;
        stage().pointerDown(*p);
        return true;
    }
    void releaseAt(rt::Point p) {
        stage().pointerMove(p);
        stage().pointerUp(p);
    }
    rt::Point centreOf(const std::string& path) { return find(path)->getBounds(nullptr).centre(); }
    // Drags the item from the bar onto the centre of the object, as a finger would.
    bool drop(int id, const std::string& path) {
        if (!press(id) || !find(path)) return false;
        releaseAt(centreOf(path));
        return true;
    }

    // The ways a game is held: the clock and the ad countdown both stand still under each.
    struct Hold {
        const char* what;
        std::function<void(bool)> set;
    };
    std::vector<Hold> holds() {
        return {
            {"paused", [this](bool on) { ads().gametimePause = on; }},
            {"in the background", [this](bool on) { ads().timedeactive = on; }},
            {"offline", [](bool on) { MyVar::monVal = on; }},
            {"walkthrough offer open", [](bool on) { MyVar::Hint_clicked = on; }},
            {"ad break", [this](bool on) { clip("nMc")->gotoAndStop(on ? "adv" : "ends"); }},
            {"no game in play", [this](bool on) { ads().gametimeStart = !on; }},
        };
    }

    // From the splash to the title page.
    void toTitle() {
        wait(5000 + 274 * 1000.0 / 30 + 500);
        ASSERT_EQ(ads().currentLabel(), "playpage");
    }
    // From the splash to the first view of a new game; a saved game from an earlier boot is given up.
    void toNewGame() {
        toTitle();
        ASSERT_TRUE(tap("play_btn"));
        if (ads().currentLabel() == "playpage") {
            ASSERT_TRUE(tap("confirm_new.confirm_yes"));
        }
        ASSERT_EQ(ads().currentLabel(), "instrcutionpage");
        ASSERT_TRUE(tap("next_btns"));
        wait(20);
        ASSERT_EQ(ads().currentLabel(), "main");
    }
};
