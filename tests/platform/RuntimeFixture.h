#pragma once
// A runtime with clip classes given inline, for the runtime's own suites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Runtime.h"

struct RuntimeFixture : ::testing::Test {
    rt::Runtime runtime;
    std::vector<std::string> trace;  // what the scripts did, in order

    RuntimeFixture() { runtime.log.setQuiet(true); }

    void clip(const std::string& json) { runtime.library.addClipJson(json, "test.json"); }
    std::shared_ptr<rt::MovieClip> make(const std::string& cls) {
        return runtime.library.create(cls, runtime.registry);
    }
    // Puts a new instance on the stage and runs its frame 1, as the runtime does for the root.
    std::shared_ptr<rt::MovieClip> onStage(const std::string& cls) {
        auto c = make(cls);
        runtime.stage().addChild(c);
        c->runPendingScripts();
        return c;
    }
};
