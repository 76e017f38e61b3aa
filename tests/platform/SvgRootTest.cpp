/*
 * Checks which coordinate space an SVG text declares: the root tag is looked for first, and its
 * attributes are read only if one was found.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/SvgRoot.h"

namespace {

TEST(SvgRoot, DeclaredUserSpace) {
    struct Case {
        const char* text;
        // Empty both when there is no complete svg root tag and when the tag gives no usable size.
        std::optional<rt::Rect> userSpace;
    };
    // A valid viewBox wins over width and height. One with three numbers is passed over, so 7 by 8
    // is used instead. Plain numbers and px count as sizes; percentages and inches do not.
    const Case cases[] = {
        {R"(<svg viewBox="-5 -5 10 10">)", rt::Rect{-5, -5, 10, 10}},
        {R"(<?xml version="1.0"?><!-- <svg width="1" height="1"> --><!DOCTYPE svg><svg width="120px" height="40">)",
         rt::Rect{0, 0, 120, 40}},
        {R"(<svg width="5" height="5" viewBox="0,0,30,20">)", rt::Rect{0, 0, 30, 20}},
        {R"(<svg viewBox="0 0 30" width="7" height="8">)", rt::Rect{0, 0, 7, 8}},
        {R"(<svg data-viewBox="0 0 1 1" width="3" height="4">)", rt::Rect{0, 0, 3, 4}},
        {R"(<svg width="100%" height="100%">)", std::nullopt},
        {R"(<svg width="2in" height="1in">)", std::nullopt},
        {R"(<svg width="20">)", std::nullopt},
        {R"(<html><svg viewBox="0 0 1 1">)", std::nullopt},
        {R"(<svg viewBox="0 0 1 1")", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        auto tag = rt::svgRootTag(c.text);
        auto found = tag ? rt::declaredUserSpace(*tag) : std::nullopt;
        ASSERT_EQ(found.has_value(), c.userSpace.has_value()) << c.text;
        if (!found) continue;
        EXPECT_DOUBLE_EQ(found->x, c.userSpace->x) << c.text;
        EXPECT_DOUBLE_EQ(found->y, c.userSpace->y) << c.text;
        EXPECT_DOUBLE_EQ(found->width, c.userSpace->width) << c.text;
        EXPECT_DOUBLE_EQ(found->height, c.userSpace->height) << c.text;
    }
}

}  // namespace
