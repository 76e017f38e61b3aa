// Every object of the house that opens in stages and hands out items: where each one rests, what
// moves it on, which frames hold the input lock, and what it offers. One row per class.
#include "Ads.h"
#include "MyVar.h"
#include "objects/LetterLock.h"
#include "objects/RevealMembers.h"
#include "objects/RoomDetails.h"
#include "platform/Runtime.h"
#include "scenes/ViewClip.h"
#include "shell/Sounds.h"

namespace objects {

void handBackTheHook(RevealClip&) {
    if (auto* ads = Ads::instance()) ads->toyfun();
}

void refreshViewHotspots(RevealClip& clip) {
    if (auto* view = dynamic_cast<ViewClip*>(clip.parent())) view->clipFun1();
}

void closeCloseUp(RevealClip& clip) {
    auto* hotspot = clip.parent();
    if (auto* view = hotspot ? dynamic_cast<ViewClip*>(hotspot->parent()) : nullptr) view->endFun();
}

void beginEscape(RevealClip& door) {
    if (auto* view = door.parent())
        if (auto* doorHotspot = view->getChildByName("m1"))
            if (auto* button = doorHotspot->getChildByName("btn")) button->setVisible(false);
    auto* ads = Ads::instance();
    if (!ads) return;
    sounds::play(sounds::kEscape);
    ads->setChildVisible("Left_btn", false);
    ads->allremovedfuns();
}

void showEndPage(RevealClip&) {
    if (auto* ads = Ads::instance()) ads->gotoAndStop("finalpages");
}

namespace {

using M = MyVar;

constexpr Frame f(int number) { return {number, nullptr}; }
constexpr Frame a3(int number) { return {number, "a3"}; }
constexpr Frame a4(int number) { return {number, "a4"}; }
constexpr Frame a5(int number) { return {number, "a5"}; }

constexpr Step goesTo(Frame frame) { return {frame, false}; }
constexpr Step playsFrom(Frame frame) { return {frame, true}; }

constexpr Station at(Frame frame) { return Station{frame}; }
constexpr Station at(int frame) { return at(f(frame)); }

constexpr Offer item(const char* picture, bool& taken, int id, void (Ads::*reaction)() = nullptr) {
    return {picture, &taken, id, reaction};
}
// One unit of a counted item; `mark` is 1 once it is out.
constexpr Offer unitOf(const char* picture, double& mark, int id) {
    Offer o{picture, nullptr, id};
    o.unit = &mark;
    return o;
}
constexpr SlotPicture slot(const char* picture, bool& filled) { return {picture, &filled}; }

constexpr Animation lock(Frame first, int last) { return {first, last}; }
constexpr Animation lock(int first, int last) { return lock(f(first), last); }

constexpr RevealMember kMembers[] = {
    // --- In the close-ups of the rooms ---
    // The fireplace: wood on the grate, a fire lit under it, then the pot heated over it.
    {"dSymbol16_46", 40,
     {at(1).skip(M::wood_hit, f(2)).byItem(),
      at(2).skip(M::fire_hit, a3(12)).byItem(),
      at(a3(12)).skip(M::pot_hit, a5(40)).byItem(),
      at(a5(40)).offering(item("hotpot", M::hotpot_taken, 6))},
     {lock(3, 11), lock(a4(13), 39)}},
    // The wall safe opens by itself once both locks of the study's chest are open.
    {"Symbol5_33", 15,
     {at(1).skip(M::reach, a3(15)).opensOnceBoth(M::lock1, M::lock2, M::reach),
      at(a3(15)).offering(item("key", M::key_taken, 4))},
     {lock(2, 14)}},
    // The fish tank: the net fishes out a tile, whose back shows the clue.
    {"Symbol10copy_41", 6,
     {at(1).skip(M::net_hit, a3(5)).byItem(),
      at(a3(5)).skip(M::click5, a5(6)).byClick("cc", M::click5, goesTo(a5(6))),
      at(a5(6))},
     {lock(2, 4).starting("fish")}},
    // The desk drawer: the purse first, the blade under it a moment later.
    {"Symbol18_273", 3,
     {at(1).skip(M::click6, f(2)).byClick("cc", M::click6, goesTo(f(2))),
      at(2).skip(M::purse_taken, f(3)).offering(item("purse", M::purse_taken, 14).thenTo(f(3), 990)),
      at(3).offering(item("blade1", M::blade1_taken, 15))}},
    {"Symbol20_280", 6,
     {at(1).skip(M::icon_hit, a3(6)).byItem(),
      at(a3(6)).offering(item("piece1", M::piece1_taken, 13), item("box", M::box_taken, 12))},
     {lock(2, 5)}},
    {"Symbol107_300", 55, {at(1).skip(M::gross_hit, a3(55)).byItem(), at(a3(55))}, {lock(2, 54)}},
    {"Symbol27_288", 4,
     {at(1).skip(M::click8, a3(4)).byClick("cc", M::click8, playsFrom(f(2))),
      at(a3(4)).offering(item("stick", M::stick_taken, 11))},
     {lock(2, 3)}},
    {"Symbol25_285", 2,
     {at(1).skip(M::click7, a3(2)).byClick("cc", M::click7, goesTo(a3(2))),
      at(a3(2)).offering(item("tupe", M::tupe_taken, 8))}},
    {"Symbol32_316", 5,
     {at(1).skip(M::stick_hit, a3(5)).byItem(), at(a3(5)).offering(item("lens", M::lens_taken, 19))},
     {lock(2, 4)}},
    // The sink runs its coloured water at every showing; only the first one holds the lock.
    {"huifguiSymbol41_324", 82, {at(1).opensByItself(), at(82)}, {lock(2, 81).once(M::water1_hit)}},
    // Opened with the hook, which the root then sends back to the bar or uses up.
    {"Symbol43_329", 17,
     {at(1).skip(M::hook1_hit, a3(17)).byItem(),
      at(a3(17)).offering(item("lock2", M::lock2_taken, 25).hiding("mm"))},
     {lock(2, 16).ending(handBackTheHook)}},
    {"Symbol37_319", 18,
     {at(1).skip(M::mug_hit, a3(18)).byItem(), at(a3(18)).offering(item("mug", M::mug_taken, 48))},
     {lock(2, 17)}},
    // The leaking pipe lies in the kitchen itself.
    {"Symbol39_321", 9,
     {at(1).skip(M::waters_hit, a3(9)).byItem(), at(a3(9))},
     {lock(2, 8).ending(refreshViewHotspots)}},
    {"Symbol58_376", 2,
     {at(1).skip(M::click9, a3(2)).byClick("cc", M::click9, goesTo(a3(2))),
      at(a3(2)).offering(item("dryer", M::dryer_taken, 46), item("marker", M::marker_taken, 47))}},
    {"Symbol46_354", 43,
     {at(1).skip(M::ropemag_hit, a3(43)).byItem(),
      at(a3(43)).offering(item("locks", M::locks_taken, 29).hiding("mm"))},
     {lock(2, 42)}},
    // The battery box: two covers, then two batteries into their slots.
    {"Symbol49_362", 12,
     {at(1).skip(M::click111, f(2)).byClick("cc", M::click111, goesTo(f(2))),
      at(2).skip(M::click12, f(3)).byClick("cc1", M::click12, goesTo(f(3))),
      at(3).skip(M::battery_hit, a3(12)).byItem().slotsOf(slot("d1", M::battery1_hit), slot("d2", M::battery2_hit)),
      at(a3(12)).offering(item("zip", M::zip_taken, 31))},
     {lock(4, 11)}},
    // The projector: slot cover, slide, lens, then switched on to throw the clue on the screen.
    {"Symbol60_359", 10,
     {at(1).skip(M::click10, f(2)).byClick("cc", M::click10, goesTo(f(2))),
      at(2).skip(M::news_hit, f(3)).byItem(),
      at(3).skip(M::lens_hit, a3(9)).byItem(),
      at(a3(9)).skip(M::click11, a4(10)).byClick("cc1", M::click11, goesTo(a4(10))),
      at(a4(10))},
     {lock(4, 8)}},
    {"Symbol54_368", 1, {at(1).offering(item("mag", M::mag_taken, 32))}},
    {"Symbol65_401", 8, {at(1).skip(M::locks_hit, a3(8)).byItem(), at(a3(8))}, {lock(2, 7).ending(closeCloseUp)}},
    {"Symbol69_411", 2,
     {at(1).skip(M::click13, a3(2)).byClick("cc", M::click13, goesTo(a3(2))),
      at(a3(2)).offering(item("piece3", M::piece3_taken, 33))}},
    // The drying rack: the hair dryer dries the wet paper, the light shows its clue.
    {"Symbol67_406", 17,
     {at(1).skip(M::hairdry_hit, a3(4)).byItem(), at(a3(4)).skip(M::paper_hit, a5(17)).byItem(), at(a5(17))},
     {lock(2, 3), lock(a4(5), 16)}},
    // The printed hand card, shown by the printer once its letters are solved.
    {"Symbol105copy_438", 18,
     {at(1).skip(M::click19, a3(18)).opensByItself(&M::click19), at(a3(18)).offering(item("hand", M::hand_taken, 36))},
     {lock(2, 17)}},
    {"Symbol78_458", 3,
     {at(1).skip(M::click20, f(2)).byClick("cc", M::click20, goesTo(f(2))),
      at(2).skip(M::click21, a3(3)).byClick("cc1", M::click21, goesTo(a3(3))),
      at(a3(3)).offering(item("towel", M::towel_taken, 43))}},
    {"Symbol74_448", 2,
     {at(1).skip(M::click22, a3(2)).byClick("cc", M::click22, goesTo(a3(2))),
      at(a3(2)).offering(item("pin", M::pin_taken, 39), item("tap", M::tap_taken, 40))}},
    // The printer: lid, cartridge, power, the letter lock on its screen, then the printed hand
    // card. No animation and no input lock; the letter lock moves it on to the card.
    {"Symbol103_425", LetterLock::kPrintedFrame,
     {at(1).skip(M::click15, f(2)).byClick("cc", M::click15, goesTo(f(2))),
      at(2).skip(M::printer_hit, f(3)).byItem(),
      at(3).skip(M::click16, f(LetterLock::kPrinterFrame)).byClick("cc1", M::click16, goesTo(f(LetterLock::kPrinterFrame))),
      at(LetterLock::kPrinterFrame).skip(*LetterLock::kPageTaken, f(LetterLock::kPrintedFrame)),
      at(LetterLock::kPrintedFrame)}},
    // The box whose open lid shows the hand lock.
    {"Symbol97_415", 2, {at(1).skip(M::click14, f(2)).byClick("cc", M::click14, goesTo(f(2))), at(2)}},

    // --- On the pages of the close-up panel ---
    {"Symbol81_95", 11,
     {at(1).skip(M::click24, a3(11)).byClick("cc", M::click24, playsFrom(f(2))),
      at(a3(11)).offering(item("soap1", M::soap1_taken, 49, &Ads::soapfun))},
     {lock(2, 10)}},
    {"GHIGHISymbol82_97", 31,
     {at(1).skip(M::spary_hit, a3(31)).byItem(),
      at(a3(31)).offering(item("towel1", M::towel1_taken, 50, &Ads::towelfun))},
     {lock(2, 30)}},
    {"Symbol83_101", 5,
     {at(1).skip(M::zip_hit, a3(5)).byItem(), at(a3(5)).offering(item("spary", M::spary_taken, 51, &Ads::pursefun))},
     {lock(2, 4)}},
    {"Symbol84_103", 5,
     {at(1).skip(M::wheel_hit, a3(5)).byItem(), at(a3(5)).offering(item("bike", M::bike_taken, 52, &Ads::machinefun))},
     {lock(2, 4)}},
    // The green bottle, taken apart in four stages.
    {"Symbol85_105", 7,
     {at(1).skip(M::click25, f(2)).byClick("cc", M::click25, goesTo(f(2))),
      at(2).skip(M::click26, f(3)).byClick("cc1", M::click26, goesTo(f(3))),
      at(3).skip(M::blade_hit, f(4)).byItem(),
      at(4).skip(M::click27, a3(7)).byClick("cc2", M::click27, playsFrom(f(5))),
      at(a3(7)).offering(item("machine", M::machine_taken, 53, &Ads::greenfun))},
     {lock(5, 6)}},
    {"Symbol86_107", 5,
     {at(1).skip(M::click28, a3(5)).byClick("cc", M::click28, playsFrom(f(2))),
      at(a3(5)).offering(item("gum1", M::gum1_taken, 54, &Ads::gumfun))},
     {lock(2, 4)}},
    {"Symbol87_109", 8,
     {at(1).skip(M::click29, a3(8)).byClick("cc", M::click29, playsFrom(f(2))),
      at(a3(8)).offering(item("lighter1", M::lighter1_taken, 55, &Ads::lighterfun))},
     {lock(2, 7)}},
    // The bag of stones: the bag goes once the last stone is out.
    {"Symbol88_112", 5,
     {at(1).skip(M::click30, a3(5)).byClick("cc", M::click30, playsFrom(f(2))),
      at(a3(5))
          .offering(item("stone1", M::stone1_taken, 56), item("stone2", M::stone2_taken, 57),
                    item("stone3", M::stone3_taken, 58))
          .onceAllTaken(&Ads::pursefun1)},
     {lock(2, 4)}},
    {"Symbol89_117", 10,
     {at(1).skip(M::siranj_hit, a3(10)).byItem(),
      at(a3(10)).offering(item("siranj", M::siranj_taken, 59, &Ads::usifun))},
     {lock(2, 9)}},
    {"Symbol90_119", 4,
     {at(1).skip(M::click31, a3(4)).byItem(), at(a3(4)).offering(item("pin1", M::pin1_taken, 60, &Ads::pinfun))},
     {lock(2, 3)}},
    {"Symbol91_123", 5,
     {at(1).skip(M::click32, a3(5)).byClick("cc", M::click32, playsFrom(f(2))),
      at(a3(5)).offering(item("mugs", M::mugs_taken, 61, &Ads::juckfun))},
     {lock(2, 4)}},
    // The bowl: three stones into its slots, hot water, then the syringe.
    {"vughVH8UFGHUSymbol92_126", 51,
     {at(1).skip(M::stone_hit, f(2)).byItem().slotsOf(slot("d1", M::stone1_hit), slot("d2", M::stone2_hit),
                                                      slot("d3", M::stone3_hit)),
      at(2).skip(M::hotwater_hit, a3(29)).byItem(),
      at(a3(29)).skip(M::usi_hit, a5(51)).byItem(),
      at(a5(51)).offering(item("inject", M::inject_taken, 62, &Ads::bowlfun))},
     {lock(3, 28), lock(a4(30), 50)}},
    {"Symbol93_133", 52,
     {at(1).skip(M::click333, f(2)).byClick("cc", M::click333, goesTo(f(2))),
      at(2).skip(M::shape_hit, a3(10)).byItem(),
      at(a3(10)).skip(M::usi1_hit, a5(52)).byItem(),
      at(a5(52)).offering(item("symbol", M::symbol_taken, 64, &Ads::rubberfun))},
     {lock(3, 9), lock(a4(11), 51)}},
    {"Symbol94copy_135", 200,
     {at(1).skip(M::marker_hit, a3(129)).byItem(),
      at(a3(129)).skip(M::pin_hit, a5(200)).byItem(),
      at(a5(200)).offering(item("hint", M::hint_taken, 65, &Ads::sheetfun))},
     {lock(2, 128), lock(a4(130), 199)}},
    {"Symbol95_139", 5,
     {at(1).skip(M::click33, a3(5)).byClick("cc", M::click33, playsFrom(f(2))),
      at(a3(5)).offering(item("tape", M::tape_taken, 66, &Ads::boxfun))},
     {lock(2, 4)}},
    {"Symbol111_141", 5,
     {at(1).skip(M::weight_hit, a3(5)).byItem(),
      at(a3(5)).offering(item("weights", M::weights_taken, 67, &Ads::cyclefun))},
     {lock(2, 4)}},
    {"Symbol112_143", 6,
     {at(1).skip(M::watertape_hit, a3(6)).byItem(),
      at(a3(6)).offering(item("tupes", M::tupes_taken, 68, &Ads::tupefun))},
     {lock(2, 5)}},
    // The picture board: four pieces into their slots, then the finished picture.
    {"Symbol113copy_145", 2,
     {at(1).skip(M::piece_hit, f(2)).byItem().slotsOf(slot("d1", M::piece1_hit), slot("d2", M::piece2_hit),
                                                      slot("d3", M::piece3_hit), slot("d4", M::piece4_hit)),
      at(2)}},
    // The remote: its two batteries are one counted item; the remote goes once both are out.
    {"Symbol115copy2_151", 6,
     {at(1).skip(M::click35, a3(6)).byClick("cc", M::click35, playsFrom(f(2))),
      at(a3(6))
          .offering(unitOf("round_1", M::round1, 9), unitOf("round_2", M::round2, 9))
          .onceAllTaken(&Ads::remotefun)},
     {lock(2, 5)}},

    // --- The front door of the hall: opening it ends the game ---
    {"CUYGUSymbol114_441", 62,
     {at(1).skip(M::handdone, a3(62)), at(61).then(showEndPage), at(a3(62))},
     {lock(2, 60).beginning(beginEscape)}},
};

// One frame, one role: a frame script per frame.
constexpr bool rolesApart(const RevealMember& member) {
    int roles[256] = {};
    auto claim = [&](int frame) {
        if (frame <= 0) return true;
        if (frame > member.frames || frame >= 256) return false;
        return ++roles[frame] == 1;
    };
    for (const Station& s : member.stations)
        if (!claim(s.frame.number)) return false;
    for (const Animation& a : member.animations)
        if (!claim(a.first.number) || !claim(a.last)) return false;
    return true;
}
static_assert([] {
    for (const RevealMember& member : kMembers)
        if (!rolesApart(member)) return false;
    return true;
}());

}  // namespace

std::span<const RevealMember> revealMembers() { return kMembers; }

void installRevealClips(rt::Runtime& runtime) {
    for (const RevealMember& member : kMembers)
        runtime.registry.add(member.className, [&member] { return std::make_shared<RevealClip>(member); });
    runtime.registry.add<Symbol36_318>("Symbol36_318");
    runtime.registry.add<Symbol10_85>("Symbol10_85");
    for (const RevealMember& member : kMembers) declareNeeds(member, runtime.needs);
    runtime.needs.instance("Symbol36_318", "mug", 1).clip("Symbol10_85", 12);
}

}  // namespace objects
