#pragma once
// The house the solver reads, from the game's own content, made once for all the suites.
#include <gtest/gtest.h>

#include <memory>

#include "Game.h"
#include "platform/Library.h"
#include "platform/Runtime.h"
#include "services/walkthrough/Solver.h"

struct House : ::testing::Test {
    static const walkthrough::HouseModel& model() {
        static std::unique_ptr<rt::Library> content;
        static std::unique_ptr<walkthrough::HouseModel> made;
        if (!made) {
            content = std::make_unique<rt::Library>();
            content->load(ESCAPE_HOUSE_CONTENT);
            made = std::make_unique<walkthrough::HouseModel>(*content);
        }
        return *made;
    }
    static const walkthrough::Route& newGameRoute() {
        static std::optional<walkthrough::Route> route;
        if (!route) route = walkthrough::Solver(model()).solve(model().newGame());
        return *route;
    }
    // The action whose runner path (or lock class, for a code) is `part`; -1 when none.
    static int actionAt(const std::string& part, int item = 0) {
        const auto& actions = model().actions();
        for (size_t a = 0; a < actions.size(); ++a)
            if ((actions[a].part == part || actions[a].lock == part) && (!item || actions[a].item == item))
                return static_cast<int>(a);
        return -1;
    }
    static int flag(const std::string& name) {
        for (int f = 0; f < model().flagCount(); ++f)
            if (model().flagName(f) == name) return f;
        return -1;
    }
};
