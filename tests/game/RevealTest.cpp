// The objects of the house that open in stages and hand out items: each one played from its
// closed state through every stage, reopened after each, and the few that differ.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "InventoryFixture.h"
#include "scenes/ViewClip.h"
#include "scenes/Views.h"
#include "shell/InputLock.h"

namespace {

// Tells frame numbers from labels by the first character alone: "3" is a frame, "a3" a label. An
// empty string counts as a label.
bool isNumber(const std::string& s) { return !s.empty() && std::isdigit(static_cast<unsigned char>(s[0])); }

// Where an item use sends the object: to a frame or label, to play on from there or to stay.
void sendTo(rt::MovieClip& box, const std::string& frameOrLabel, bool plays) {
    // Labels go on as text and digits are turned into a number, because the clip has a separate
    // call for each.
    if (!isNumber(frameOrLabel)) {
        plays ? box.gotoAndPlay(frameOrLabel) : box.gotoAndStop(frameOrLabel);
        return;
    }
    int frame = std::stoi(frameOrLabel);
    plays ? box.gotoAndPlay(frame) : box.gotoAndStop(frame);
}

// Gives the game's flag by reference, for reading and setting. An unknown name fails the test and
// yields a spare bool, so the test can go on to its other checks.
bool& flag(const std::string& name) {
    bool* f = MyVar::flag(name);
    EXPECT_NE(f, nullptr) << name;
    static bool none = false;
    return f ? *f : none;
}

// Where the object lies: `box` of a close-up, `box` of a panel page, or a clip in the room.
struct Where {
    const char* view = nullptr;  // null for the panel
    int hotspot = 0;             // 0 for a clip in the room
    // The panel's frame to open; 0 when the object is not in the panel.
    int page = 0;
    std::string path;  // from the root
};
// Turns a view's label, such as "f1", into the name of the clip that holds the room, using the
// game's own table. An unknown label fails the test and gives an empty name.
std::string wrapperOf(std::string_view view) {
    for (const ViewEntry& v : houseViews())
        if (view == v.label) return v.wrapper;
    ADD_FAILURE() << "no view " << view;
    return {};
}
// The close-up's object, or `child` of it.
Where closeUp(const char* view, int hotspot, const char* child = nullptr) {
    // With a child the path goes one level deeper, as for the printer's hand clip, while the
    // hotspot to open stays the same.
    std::string path = house::closeUpObject(wrapperOf(view), hotspot);
    return {view, hotspot, 0, child ? path + "." + child : path};
}
// The null view is what makes show() take the panel's way.
Where panelPage(int page) { return {nullptr, 0, page, house::kPanelObject}; }
// Hotspot 0 tells show() that entering the room is enough and there is no close-up to open.
Where inRoom(const char* view, const char* name) { return {view, 0, 0, house::roomObject(wrapperOf(view), name)}; }

// One move of the player and where it leaves the object.
struct Step {
    // Click taps an area. Use stands for an item's drop: it sets the flag and moves the clip
    // itself. Shown waits for what the object does by itself when it appears. Take picks an item
    // up.
    enum Kind { Click, Use, Shown, Take } kind;
    const char* child = nullptr;  // Click: the area; Take: the item picture
    const char* flag = nullptr;   // Use: the flag the item use sets
    const char* from = nullptr;   // Use: the frame or label the use plays from (or, `stops`, goes to)
    bool stops = false;
    int item = 0;     // Take: the id that reaches the bar
    int retires = 0;  // Take: the item its pickup reaction takes out of the bar first
    const char* rests = nullptr;  // frame number or label the object stops on
    int lockOn = 0, lockOff = 0;  // the frames that switch the input lock; 0: no lock
};
// These helpers fill Step by position, so their lists must keep to the order of its members. In
// this one the area goes to child, and the lock frames default to none.
Step click(const char* area, const char* rests, int on = 0, int off = 0) {
    return {Step::Click, area, nullptr, nullptr, false, 0, 0, rests, on, off};
}
// The play starts at `from` and must stop at `rests`. use("pot_hit", "a4", "a5", 13, 39) plays
// from label a4 to a5, with the lock seen on at frame 13 and off at 39.
Step use(const char* flag, const char* from, const char* rests, int on = 0, int off = 0) {
    return {Step::Use, nullptr, flag, from, false, 0, 0, rests, on, off};
}
// For uses that put the object on a frame without playing it: the frame it is sent to is also the
// one it rests on.
Step usePlacing(const char* flag, const char* to) { return {Step::Use, nullptr, flag, to, true, 0, 0, to}; }
// No child and no flag, as the player does nothing here; the opening alone starts the play.
Step shown(const char* rests, int on, int off) {
    return {Step::Shown, nullptr, nullptr, nullptr, false, 0, 0, rests, on, off};
}
// Gives no lock frames, since a pickup's lock belongs to the flight into the bar and is not traced
// through the object.
Step take(const char* picture, int item, const char* rests, int retires = 0) {
    return {Step::Take, picture, nullptr, nullptr, false, item, retires, rests};
}

// One object with its whole course. The clip name is checked against what really lies at the path,
// and the presets are the flags that must be set before it is first shown.
struct MemberCase {
    const char* clip;
    Where where;
    std::vector<const char*> presets;
    std::vector<Step> steps;
};

// Reads as a script. Symbol20_280 in view f1: setting icon_hit and playing from frame 2 must end
// at a3, with the lock on from frame 2 to 5; then piece1 brings item 13 and box brings item 12,
// both leaving the object at a3. A fourth argument to take() names the item that leaves the bar,
// often the one whose page is open.
const MemberCase kMembers[] = {
    {"dSymbol16_46", closeUp("main", 1), {},
     {use("wood_hit", "2", "2"), use("fire_hit", "3", "a3", 3, 11), use("pot_hit", "a4", "a5", 13, 39),
      take("hotpot", 6, "a5")}},
    {"Symbol5_33", closeUp("main", 4), {"lock1", "lock2"},
     {shown("a3", 2, 14), take("key", 4, "a3")}},
    {"Symbol10copy_41", closeUp("main", 6), {},
     {use("net_hit", "2", "a3", 2, 4), click("cc", "a5")}},
    {"Symbol18_273", closeUp("f1", 1), {},
     {click("cc", "2"), take("purse", 14, "3"), take("blade1", 15, "3")}},
    {"Symbol20_280", closeUp("f1", 2), {},
     {use("icon_hit", "2", "a3", 2, 5), take("piece1", 13, "a3"), take("box", 12, "a3")}},
    {"Symbol107_300", closeUp("f1", 5), {}, {use("gross_hit", "2", "a3", 2, 54)}},
    {"Symbol27_288", closeUp("f1", 6), {}, {click("cc", "a3", 2, 3), take("stick", 11, "a3")}},
    {"Symbol25_285", closeUp("f1", 8), {}, {click("cc", "a3"), take("tupe", 8, "a3")}},
    {"Symbol32_316", closeUp("f2", 1), {},
     {use("stick_hit", "2", "a3", 2, 4), take("lens", 19, "a3")}},
    {"Symbol43_329", closeUp("f2", 4), {},
     {use("hook1_hit", "2", "a3", 2, 16), take("lock2", 25, "a3")}},
    {"Symbol37_319", closeUp("f2", 5), {},
     {use("mug_hit", "2", "a3", 2, 17), take("mug", 48, "a3")}},
    {"Symbol39_321", inRoom("f2", "water"), {}, {use("waters_hit", "2", "a3", 2, 8)}},
    {"Symbol58_376", closeUp("f3", 1), {},
     {click("cc", "a3"), take("dryer", 46, "a3"), take("marker", 47, "a3")}},
    {"Symbol46_354", closeUp("f3", 3), {},
     {use("ropemag_hit", "2", "a3", 2, 42), take("locks", 29, "a3")}},
    {"Symbol49_362", closeUp("f3", 4), {},
     {click("cc", "2"), click("cc1", "3"), use("battery_hit", "4", "a3", 4, 11), take("zip", 31, "a3")}},
    {"Symbol60_359", closeUp("f3", 5), {},
     {click("cc", "2"), use("news_hit", "3", "3"), use("lens_hit", "4", "a3", 4, 8), click("cc1", "a4")}},
    {"Symbol54_368", closeUp("f3", 7), {}, {take("mag", 32, "1")}},
    {"Symbol69_411", closeUp("f4", 2), {}, {click("cc", "a3"), take("piece3", 33, "a3")}},
    {"Symbol97_415", closeUp("f4", 3), {}, {click("cc", "2")}},
    {"Symbol67_406", closeUp("f4", 4), {},
     {use("hairdry_hit", "2", "a3", 2, 3), use("paper_hit", "a4", "a5", 5, 16)}},
    {"Symbol105copy_438", closeUp("f4", 6, "handclip"),
     {"click15", "printer_hit", "click16", "click18"},
     {shown("a3", 2, 17), take("hand", 36, "a3")}},
    {"Symbol78_458", closeUp("f5", 3), {},
     {click("cc", "2"), click("cc1", "a3"), take("towel", 43, "a3")}},
    {"Symbol74_448", closeUp("f5", 4), {},
     {click("cc", "a3"), take("pin", 39, "a3"), take("tap", 40, "a3")}},

    {"Symbol81_95", panelPage(2), {}, {click("cc", "a3", 2, 10), take("soap1", 49, "a3", 7)}},
    {"GHIGHISymbol82_97", panelPage(3), {}, {use("spary_hit", "2", "a3", 2, 30), take("towel1", 50, "a3", 43)}},
    {"Symbol83_101", panelPage(4), {}, {use("zip_hit", "2", "a3", 2, 4), take("spary", 51, "a3", 14)}},
    {"Symbol84_103", panelPage(5), {}, {use("wheel_hit", "2", "a3", 2, 4), take("bike", 52, "a3", 1)}},
    {"Symbol85_105", panelPage(6), {},
     {click("cc", "2"), click("cc1", "3"), use("blade_hit", "4", "4"), click("cc2", "a3", 5, 6),
      take("machine", 53, "a3", 24)}},
    {"Symbol86_107", panelPage(7), {}, {click("cc", "a3", 2, 4), take("gum1", 54, "a3", 51)}},
    {"Symbol87_109", panelPage(8), {}, {click("cc", "a3", 2, 7), take("lighter1", 55, "a3", 20)}},
    {"Symbol88_112", panelPage(9), {},
     {click("cc", "a3", 2, 4), take("stone1", 56, "a3"), take("stone2", 57, "a3"), take("stone3", 58, "a3", 17)}},
    {"Symbol89_117", panelPage(10), {}, {use("siranj_hit", "2", "a3", 2, 9), take("siranj", 59, "a3", 37)}},
    {"Symbol90_119", panelPage(11), {}, {use("click31", "2", "a3", 2, 3), take("pin1", 60, "a3", 39)}},
    {"Symbol91_123", panelPage(12), {}, {click("cc", "a3", 2, 4), take("mugs", 61, "a3", 34)}},
    {"vughVH8UFGHUSymbol92_126", panelPage(13), {},
     {usePlacing("stone_hit", "2"), use("hotwater_hit", "3", "a3", 3, 28), use("usi_hit", "a4", "a5", 30, 50),
      take("inject", 62, "a5", 5)}},
    {"Symbol93_133", panelPage(14), {},
     {click("cc", "2"), use("shape_hit", "3", "a3", 3, 9), use("usi1_hit", "a4", "a5", 11, 51),
      take("symbol", 64, "a5", 66)}},
    {"Symbol94copy_135", panelPage(15), {},
     {use("marker_hit", "2", "a3", 2, 128), use("pin_hit", "a4", "a5", 130, 199), take("hint", 65, "a5", 22)}},
    {"Symbol95_139", panelPage(16), {}, {click("cc", "a3", 2, 4), take("tape", 66, "a3", 30)}},
    {"Symbol111_141", panelPage(17), {}, {use("weight_hit", "2", "a3", 2, 4), take("weights", 67, "a3", 27)}},
    {"Symbol112_143", panelPage(18), {}, {use("watertape_hit", "2", "a3", 2, 5), take("tupes", 68, "a3", 8)}},
    {"Symbol113copy_145", panelPage(19), {}, {usePlacing("piece_hit", "2")}},
    {"Symbol115copy2_151", panelPage(20), {}, {click("cc", "a3", 2, 5)}},
};

struct Reveal : InventoryFixture {
    // When the input lock went on and off while an object played.
    struct LockTrace {
        // Frame numbers of the object; 0 means that the change was not seen.
        int on = 0, off = 0;
    };

    // A fresh house with nothing held, the panel closed and the input free.
    void freshHouse() {
        // First lets a flight from the case before come to its end, since it would otherwise land
        // in the emptied bar. Then flags, drag, lock, panel and bar are cleared in turn, so a case
        // that failed halfway does not spoil the next.
        wait(kFlightAndLayout);
        MyVar::reset_fun();
        ads().drag().reset();
        InputLock(ads()).release();
        closePanel();
        emptyBar();
    }

    // Shows the object anew on its frame 1, as opening its close-up, its page or its room does.
    void show(const Where& w) {
        // The panel is examined from view f6, so that view is entered first. Closing before
        // opening makes the page new even if it is already on show.
        if (!w.view) {
            if (ads().currentLabel() != "f6") enterView("f6");
            closePanel();
            openPanelPage(w.page);
            return;
        }
        // An object in the room is made anew by entering its view each time. For a close-up the
        // view is entered only when another one is on show; its hotspot is reset below instead.
        if (!w.hotspot || ads().currentLabel() != w.view) enterView(w.view);
        if (!w.hotspot) return;
        const std::string wrapper = wrapperOf(w.view);
        // Sends all hotspots of the room back to frame 1, the wanted one too. That closes whatever
        // is open, so the next opening builds its object anew from the flags.
        for (int k = 1; k <= ViewClip::kMaxHotspots; ++k)
            if (auto* other = clip(house::hotspot(wrapper, k))) other->gotoAndStop(1);
        const std::string hotspot = house::hotspot(wrapper, w.hotspot);
        // Room pictures can overlap; on top, the wanted hotspot is the one the tap reaches.
        clip(house::viewClip(wrapper))->moveToTop(find(hotspot));
        openCloseUp(hotspot);
    }

    static bool rests(rt::MovieClip& box, const std::string& frameOrLabel) {
        // A clip keeps reporting a label on the frames after it, up to the next one. So for a
        // label the frame must also be the very one the label names; two frames past a3 would not
        // count.
        bool there = isNumber(frameOrLabel) ? box.currentFrame() == std::stoi(frameOrLabel)
                                            : box.currentLabel() == frameOrLabel &&
                                                  box.def()->frameOf(frameOrLabel) == box.currentFrame();
        // Standing on the right frame is not enough, as a clip just passing through would be there
        // too.
        return there && !box.isPlaying();
    }

    // Lets the object play until it stops, noting where the input lock went on and off.
    LockTrace playOut(const std::string& path) {
        // A missing object gives a trace of zeros, which fails the comparison wherever a lock was
        // expected.
        LockTrace t;
        auto* box = clip(path);
        if (!box) return t;
        // The object may be removed by its own last frame, as the front door is when the end pages
        // come. The weak pointer notices that, so the raw pointer is not used afterwards.
        std::weak_ptr<rt::DisplayObject> alive = box->weak_from_this();
        // The move before may have taken the lock already; it then counts from the frame where the
        // play begins.
        if (!inputOn()) t.on = box->currentFrame();
        // At most 900 steps of a sixtieth of a second, 15 seconds of play, so an object that loops
        // for ever ends the trace instead of hanging the test.
        for (int i = 0; i < 900 && alive.lock() && box->isPlaying(); ++i) {
            // Half a movie frame at a time, so each frame is seen and the noted numbers are exact.
            runtime->advance(1000.0 / 60);
            if (!alive.lock()) break;
            if (!inputOn() && !t.on) t.on = box->currentFrame();
            // Notes only the first release, and only after a lock was seen. The elder value is
            // kept if the lock should change again.
            if (inputOn() && t.on && !t.off) t.off = box->currentFrame();
        }
        return t;
    }

    // Carries out one step on the object and leaves the waiting to the caller.
    void act(const Step& s, const std::string& path) {
        auto* box = clip(path);
        ASSERT_NE(box, nullptr);
        switch (s.kind) {
            case Step::Click:
                // Checked before the tap, so an area that is there but not offered as a button is
                // told apart from a tap that missed.
                EXPECT_TRUE(box->getChildByName(s.child)->buttonMode) << s.child << " is armed";
                ASSERT_TRUE(tap(path + "." + s.child)) << s.child;
                break;
            case Step::Use:
                // The flag comes before the move, because the frames reached read it. This
                // replaces the drop, whose rules other tests cover, and keeps the script to the
                // object's own behaviour.
                flag(s.flag) = true;
                sendTo(*box, s.from, !s.stops);
                break;
            case Step::Shown:
                break;
            case Step::Take:
                // The item to be retired is given only now, so that the pickup has something to
                // take out of the bar.
                if (s.retires) give(s.retires);
                ASSERT_TRUE(tap(path + "." + s.child)) << s.child;
                break;
        }
    }

    // Reads the bar from the saved game and not from memory. Gives an empty list when nothing was
    // saved or the entry is not a list.
    std::vector<int> savedBar() {
        std::vector<int> ids;
        auto value = MyVar::so().read("array");
        if (const rt::ValueList* list = value ? value->asList() : nullptr)
            for (const rt::Value& v : *list) ids.push_back(static_cast<int>(v.asNumber()));
        return ids;
    }
};

TEST_F(Reveal, EachMemberGoesThroughItsStagesAndReopensWhereItGotTo) {
    for (const MemberCase& m : kMembers) {
        SCOPED_TRACE(m.clip);
        freshHouse();
        // Presets go in before the first showing, as the object reads them when it is made.
        for (const char* f : m.presets) flag(f) = true;
        show(m.where);
        const std::string path = m.where.path;
        ASSERT_NE(clip(path), nullptr);
        ASSERT_EQ(clip(path)->className, m.clip);
        std::vector<const char*> taken;
        for (const Step& s : m.steps) {
            // Names the step in failure messages, for example "to a3 by cc".
            SCOPED_TRACE(std::string("to ") + s.rests + (s.child ? std::string(" by ") + s.child : std::string()));
            // Before a player's step the object must be at rest. A Shown step is the exception,
            // because there the object already plays.
            if (s.kind != Step::Shown) {
                EXPECT_FALSE(clip(path)->isPlaying());
            }
            act(s, path);
            // An ASSERT inside act() leaves only act(). Without this check the loop would go on
            // with an object that may not be there.
            if (HasFatalFailure()) return;
            if (s.kind != Step::Take) {
                LockTrace lock = playOut(path);
                EXPECT_EQ(lock.on, s.lockOn) << "lock on";
                EXPECT_EQ(lock.off, s.lockOff) << "lock off";
            } else {
                wait(kFlightAndLayout);  // the flight into the bar holds the lock meanwhile
                taken.push_back(s.child);
                // The new item is in front and there once. Tapping its picture again must find
                // nothing to hit.
                EXPECT_EQ(ads().array.front(), s.item);
                EXPECT_EQ(std::count(ads().array.begin(), ads().array.end(), s.item), 1);
                EXPECT_FALSE(tap(path + "." + s.child)) << "taken once";
                if (s.retires) {
                    EXPECT_FALSE(holds(s.retires));
                    // The saved list shows the order of the pickup: if the old item were removed
                    // only after the save, it would still be in there.
                    std::vector<int> saved = savedBar();
                    EXPECT_EQ(std::count(saved.begin(), saved.end(), s.retires), 0) << "retired before the pickup";
                    EXPECT_EQ(saved.front(), s.item);
                }
            }
            ASSERT_NE(clip(path), nullptr);
            EXPECT_TRUE(rests(*clip(path), s.rests)) << "rests on " << clip(path)->currentFrame();
            EXPECT_TRUE(inputOn());

            // Shows the object again after each step, not just at the end, so each stage proves
            // that its flags alone bring it back to the same frame. The next step then starts from
            // the reopened object.
            show(m.where);
            ASSERT_NE(clip(path), nullptr);
            EXPECT_TRUE(rests(*clip(path), s.rests)) << "reopened on " << clip(path)->currentFrame();
            EXPECT_TRUE(inputOn()) << "a reopened object takes no lock";
            // On some frames the picture is gone altogether and on others it is only hidden; both
            // count as taken.
            for (const char* picture : taken) {
                auto* p = find(path + "." + picture);
                EXPECT_TRUE(!p || !p->visible()) << picture << " stays taken";
            }
        }
    }
}

// --- The members that differ from the lifecycle ---

TEST_F(Reveal, TheDrawerOffersTheBladeAMomentAfterThePurseEvenWhenClosedMeanwhile) {
    const Where drawer = closeUp("f1", 1);
    for (bool closeAtOnce : {false, true}) {
        SCOPED_TRACE(closeAtOnce ? "closed within the moment" : "left open");
        freshHouse();
        show(drawer);
        ASSERT_TRUE(tap(house::closeUpObject("dor2", 1) + ".cc"));
        ASSERT_TRUE(tap(house::closeUpObject("dor2", 1) + ".purse"));
        EXPECT_TRUE(MyVar::purse_taken);
        // Closes the drawer right after the purse, while the move to the blade is still pending.
        if (closeAtOnce) clip(house::hotspot("dor2", 1))->gotoAndStop(1);
        // After 900 ms the drawer must still be on frame 2 and after 1100 ms on frame 3, so the
        // moment lies between the two.
        wait(900);
        if (!closeAtOnce) {
            EXPECT_EQ(clip(drawer.path)->currentFrame(), 2);
        }
        wait(200);
        // The closed drawer could not move by itself, so it is opened again and must start on the
        // blade's frame.
        if (closeAtOnce) show(drawer);
        EXPECT_EQ(clip(drawer.path)->currentFrame(), 3);
        EXPECT_TRUE(find(house::closeUpObject("dor2", 1) + ".blade1")->buttonMode) << "the blade is offered";
        wait(kFlightAndLayout);
        // Only the purse may have arrived; offering the blade must not hand it out.
        EXPECT_EQ(ads().array, std::vector<int>{14});
    }
}

// The two lock flags, and whether that pair opens the safe.
struct SafeCase {
    bool lock1, lock2, opens;
};

TEST_F(Reveal, TheSafeOpensByItselfOnlyOnceBothLocksOfTheChestAreOpen) {
    const SafeCase cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const SafeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lock1) + std::to_string(c.lock2));
        freshHouse();
        MyVar::lock1 = c.lock1;
        MyVar::lock2 = c.lock2;
        show(closeUp("main", 4));
        auto* safe = clip(house::closeUpObject("dor1", 4));
        // Read straight after showing: with both locks open the safe plays by itself, sets reach
        // and holds the input, all before any time passes.
        EXPECT_EQ(safe->isPlaying(), c.opens);
        EXPECT_EQ(MyVar::reach, c.opens);
        EXPECT_EQ(inputOn(), !c.opens);
        // Returns at once for a safe that stays shut, so the check of the key below serves all
        // four cases.
        playOut(house::closeUpObject("dor1", 4));
        EXPECT_EQ(find(house::closeUpObject("dor1", 4) + ".key")->buttonMode, c.opens) << "the key is offered only once open";
    }
}

TEST_F(Reveal, TheSinkRunsItsColoursAtEveryShowingAndHoldsTheLockOnlyTheFirstTime) {
    const Where sink = closeUp("f2", 3);
    // The sink can run only after the pipe is mended, so that flag comes first.
    MyVar::waters_hit = true;
    show(sink);
    EXPECT_TRUE(clip(sink.path)->isPlaying());
    // The first run goes from frame 2 with the lock on and frees the input on 81, one frame before
    // the rest on 82.
    LockTrace first = playOut(sink.path);
    EXPECT_EQ(first.on, 2);
    EXPECT_EQ(first.off, 81);
    EXPECT_TRUE(MyVar::water1_hit);
    EXPECT_TRUE(rests(*clip(sink.path), "82"));

    // water1_hit is set by now. The colours run again to the same frame, but an `on` of 0 shows
    // that the input stayed free.
    show(sink);
    EXPECT_TRUE(clip(sink.path)->isPlaying()) << "it plays again";
    LockTrace second = playOut(sink.path);
    EXPECT_EQ(second.on, 0) << "without the lock";
    EXPECT_TRUE(MyVar::water1_hit);
    EXPECT_TRUE(rests(*clip(sink.path), "82"));
}

TEST_F(Reveal, TheMendedPipeWakesTheSinkWithoutLeavingTheKitchen) {
    enterView("f2");
    // Kept across the whole test: the kitchen is not left, so it is the same hotspot clip that
    // must change from asleep to awake.
    auto* sinkHotspot = clip(house::hotspot("dor3", 3));
    EXPECT_FALSE(sinkHotspot->buttonMode) << "the sink waits for its pipe";
    MyVar::waters_hit = true;
    // Plays the pipe's repair in the room itself, as an item use would.
    clip(house::roomObject("dor3", "water"))->gotoAndPlay(2);
    LockTrace lock = playOut(house::roomObject("dor3", "water"));
    EXPECT_EQ(lock.off, 8);
    EXPECT_TRUE(sinkHotspot->buttonMode && sinkHotspot->useHandCursor);
    // A real tap proves that the hotspot is not just marked as a button but opens too.
    ASSERT_TRUE(tap(house::hotspot("dor3", 3)));
    wait(20);
    EXPECT_EQ(sinkHotspot->currentFrame(), 2);
}

TEST_F(Reveal, ThePadlockFallsAndTheCloseUpClosesByItself) {
    enterView("f4");
    ASSERT_TRUE(tap(house::hotspot("dor5", 1)));
    wait(20);
    ASSERT_EQ(clip(house::hotspot("dor5", 1))->currentFrame(), 2);
    // Sets the flag and plays the fall by hand, in place of dropping the key on the padlock.
    MyVar::locks_hit = true;
    clip(house::closeUpObject("dor5", 1))->gotoAndPlay(2);
    EXPECT_FALSE(inputOn());
    // Seven frames at 30 per second, about 233 ms, after which the padlock must have fallen and
    // closed its close-up.
    wait(7 * 1000.0 / 30);
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(MyVar::HitClip) << "back in the room";
    EXPECT_NE(clip(house::hotspot("dor5", 1))->currentFrame(), 2);
    // The arrow to the next room is back, another sign that the player stands in the room again.
    EXPECT_TRUE(find("Right_btn")->visible());
}

TEST_F(Reveal, TheHookGoesBackToTheBarAfterItsFirstUseAndIsUsedUpAfterItsSecond) {
    for (bool usedBefore : {false, true}) {
        SCOPED_TRACE(usedBefore ? "second use" : "first use");
        freshHouse();
        // hook_hit stands for the first of the hook's two uses, so setting it makes the drop below
        // the second.
        MyVar::hook_hit = usedBefore;
        give(18);
        show(closeUp("f2", 4));
        // A real drop is needed here, since what happens to the item in the bar afterwards is the
        // point of the test.
        ASSERT_TRUE(drop(18, house::closeUpObject("dor3", 4) + "." + house::kDropArea));
        ASSERT_TRUE(MyVar::hook1_hit);
        LockTrace lock = playOut(house::closeUpObject("dor3", 4));
        EXPECT_EQ(lock.off, 16);
        // Leaves time after the object's play for the hook to come back, or to show that it does
        // not.
        wait(1000);
        EXPECT_EQ(holds(18), !usedBefore);
        if (!usedBefore) {
            EXPECT_TRUE(bar(18)->visible()) << "back in its slot";
        }
        EXPECT_TRUE(inputOn());
    }
}

TEST_F(Reveal, TheRemoteHandsOutItsTwoBatteriesAsOneCountedItem) {
    // Reads the number shown on item 9 in the bar. Without a text field it gives words, so a
    // comparison with a number fails with a readable message.
    auto batteryCount = [this] {
        auto* text = dynamic_cast<rt::TextField*>(find("pannals.content.md9.gtxt"));
        return text ? text->text() : std::string("no count");
    };
    for (bool spentBetween : {false, true}) {
        SCOPED_TRACE(spentBetween ? "the first battery used up in between" : "both in the bar");
        freshHouse();
        give(35);
        // The remote counts as opened already, so its page starts with the batteries on offer.
        MyVar::click35 = true;
        show(panelPage(20));
        // Presses without releasing, which tap() would not do, because the pickup must happen on
        // the press.
        auto press = [&](const char* battery) {
            auto p = hitPoint(std::string(house::kPanelObject) + "." + battery);
            ASSERT_TRUE(p) << battery;
            stage().pointerDown(*p);
        };
        press("round_1");
        EXPECT_DOUBLE_EQ(MyVar::round1, 1) << "a press takes it, no click needed";
        EXPECT_DOUBLE_EQ(MyVar::RoundCount, 1);
        stage().pointerUp(stage().pointer());
        wait(kFlightAndLayout);
        // One entry with id 9 in front of the remote; the number of batteries is kept in
        // RoundCount and not by repeating the id.
        EXPECT_EQ(ads().array, (std::vector<int>{9, 35}));
        EXPECT_EQ(batteryCount(), "1");
        if (spentBetween) {
            // Does by hand what using up the first battery would do: the count falls to 0 and the
            // item leaves the bar.
            MyVar::RoundCount = 0;
            ads().takeOutOfArray(9);
        }
        press("round_2");
        stage().pointerUp(stage().pointer());
        // Checked before the flight ends, so the remote goes with the second pickup itself.
        EXPECT_FALSE(holds(35)) << "the empty remote leaves the bar";
        wait(kFlightAndLayout);
        EXPECT_EQ(ads().array, std::vector<int>{9});
        // With both held the single entry counts 2. With the first one spent, the second brings
        // item 9 back with a count of 1.
        EXPECT_DOUBLE_EQ(MyVar::RoundCount, spentBetween ? 1 : 2);
        EXPECT_EQ(batteryCount(), spentBetween ? "1" : "2");
        EXPECT_TRUE(inputOn());
        // A new showing of the page must remember both batteries as taken.
        show(panelPage(20));
        EXPECT_FALSE(find(std::string(house::kPanelObject) + ".round_1")->visible());
        EXPECT_FALSE(find(std::string(house::kPanelObject) + ".round_2")->visible());
    }
}

TEST_F(Reveal, TheBagLeavesTheBarWithTheLastStoneWhateverTheOrder) {
    // Forwards, backwards and mixed, so that each order ends on a different stone and no single
    // stone can be the one that retires the bag.
    const std::vector<std::vector<int>> orders = {{1, 2, 3}, {3, 2, 1}, {2, 3, 1}};
    for (const auto& order : orders) {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        freshHouse();
        give(17);
        MyVar::click30 = true;
        show(panelPage(9));
        for (size_t k = 0; k < order.size(); ++k) {
            ASSERT_TRUE(tap(std::string(house::kPanelObject) + ".stone" + std::to_string(order[k])));
            wait(kFlightAndLayout);
            // The bag must stay after the first and second stone and be gone after the third: k +
            // 1 is 1, 2 and then 3 against a size of 3.
            EXPECT_EQ(holds(17), k + 1 < order.size());
        }
        // The saved game must have lost the bag as well, or it would return when the game is
        // continued.
        std::vector<int> saved = savedBar();
        EXPECT_EQ(std::count(saved.begin(), saved.end(), 17), 0);
    }
}

// An object whose slots fill one by one: which parts are in, which pictures must then show or not,
// and the flag that counts all of them as in.
struct SlotCase {
    Where where;
    std::vector<const char*> filled;
    std::vector<const char*> shown;   // slot pictures visible
    std::vector<const char*> hidden;  // slot pictures hidden
    const char* total;
    const char* thenRests;  // where the total sends the object
};

TEST_F(Reveal, SlotPicturesShowThePiecesInAndTheTotalJumpsPastTheSlots) {
    const SlotCase cases[] = {
        {closeUp("f3", 4), {"click111", "click12", "battery1_hit"}, {"d1"}, {"d2"}, "battery_hit",
         "a3"},
        {panelPage(13), {"stone2_hit"}, {"d2"}, {"d1", "d3"}, "stone_hit", "2"},
        {panelPage(19), {"piece1_hit", "piece3_hit"}, {"d1", "d3"}, {"d2", "d4"}, "piece_hit", "2"},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.where.path + " " + c.total);
        freshHouse();
        // Only some parts are in, so pictures of both kinds are checked on the same frame.
        for (const char* f : c.filled) flag(f) = true;
        show(c.where);
        for (const char* d : c.shown) EXPECT_TRUE(find(c.where.path + "." + d)->visible()) << d;
        for (const char* d : c.hidden) EXPECT_FALSE(find(c.where.path + "." + d)->visible()) << d;
        // Sets only the total and leaves the single flags incomplete, which shows that the total
        // alone decides the jump. The object is shown again because it reads the flag when it is
        // made.
        flag(c.total) = true;
        show(c.where);
        EXPECT_TRUE(rests(*clip(c.where.path), c.thenRests));
    }
}

// Flags for the mug put on the shelf and taken from it, and whether the room should show it.
struct MugCase {
    bool put, taken, shown;
};

TEST_F(Reveal, TheKitchenShowsTheMugOnItsShelfOnlyWhilePutThereAndNotTaken) {
    const MugCase cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const MugCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.put) + std::to_string(c.taken));
        // Set before the kitchen is entered, as the room picture reads both flags when it is made.
        MyVar::mug_hit = c.put;
        MyVar::mug_taken = c.taken;
        enterView("f2");
        EXPECT_EQ(find(house::hotspot("dor3", 5) + ".mug")->visible(), c.shown);
        EXPECT_FALSE(clip(house::hotspot("dor3", 5))->isPlaying());
    }
}

TEST_F(Reveal, TheFishNeverTakesThePointerAndDartsOffOnceWhenTheNetDips) {
    show(closeUp("main", 6));
    auto* fish = clip(house::closeUpObject("dor1", 6) + ".fish");
    ASSERT_NE(fish, nullptr);
    // Both switches must be off, so that taps pass through the fish to what lies behind it.
    EXPECT_FALSE(fish->mouseEnabled || fish->mouseChildren);
    EXPECT_FALSE(fish->isPlaying());
    EXPECT_EQ(fish->currentFrame(), 1);
    MyVar::net_hit = true;
    // Starts the net's dip as its use would; the fish is not touched here and must react to the
    // object's own play.
    clip(house::closeUpObject("dor1", 6))->gotoAndPlay(2);
    // 600 ms is 18 frames at 30 per second, more than the 11 it takes to get from frame 1 to 12,
    // so a fish that repeated its dart would be seen moving.
    wait(600);
    EXPECT_EQ(fish->currentFrame(), 12);
    EXPECT_FALSE(fish->isPlaying());
}

// --- The front door ---

TEST_F(Reveal, TheFrontDoorOpensOnTheNextCloseAfterTheLastLockAndEndsTheGame) {
    MyVar::locks_hit = true;  // the bathroom door stands open with its button
    enterView("f4");
    ASSERT_NE(find(house::hotspot("dor5", 1) + ".btn"), nullptr);
    // Set while the player is already in the hall, so the door does not move yet; it starts when
    // the next close-up, whichever it is, closes.
    MyVar::handdone = true;
    ASSERT_TRUE(tap(house::hotspot("dor5", 2)));
    wait(20);
    ASSERT_TRUE(tap("dor5.Down_btn"));
    wait(20);
    auto* door = clip(house::roomObject("dor5", "dors"));
    ASSERT_TRUE(door->isPlaying());
    // From here to the end the player must have no way out: the lock is on, the arrows and the
    // bathroom door's button are hidden, and the listeners of the right arrow, the pause button
    // and the bar are gone.
    EXPECT_FALSE(inputOn());
    EXPECT_TRUE(ads().gameStatus);
    EXPECT_FALSE(find("Left_btn")->visible());
    EXPECT_FALSE(find(house::hotspot("dor5", 1) + ".btn")->visible());
    EXPECT_FALSE(find("Right_btn")->hasEventListener(rt::EventType::PointerDown, &ads(), &Ads::Right_btnFun));
    EXPECT_FALSE(find("pause_btn")->hasEventListener(rt::EventType::PointerDown, &ads(), &Ads::pauseGame));
    EXPECT_FALSE(bar(1)->hasEventListener(rt::EventType::PointerDown, &ads(), &Ads::pannalscontentclicks));

    // The door's end takes the whole room away, and the trace stops there. The lock goes off on
    // frame 60 and the game stands on its end pages.
    LockTrace lock = playOut(house::roomObject("dor5", "dors"));
    EXPECT_EQ(lock.off, 60);
    EXPECT_EQ(ads().currentLabel(), "finalpages");
}

TEST_F(Reveal, TheHallEnteredAfterTheEscapeBeganShowsTheDoorOpen) {
    // Here the flag comes before the view is entered. The door is then made open at a3 and does
    // not play, so the input stays free and the end pages do not come.
    MyVar::handdone = true;
    enterView("f4");
    EXPECT_TRUE(rests(*clip(house::roomObject("dor5", "dors")), "a3"));
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(ads().currentLabel(), "f4");
}

}  // namespace
