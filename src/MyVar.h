#pragma once
// The puzzle state of one play-through: class-level flags, counters and the store handle.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/Store.h"

// Field lists, in declaration order, one per family. The lists drive the declarations, the
// lookup by name, the reset and the saved record.
#define MYVAR_SHELL_FLAGS(X) \
    X(yes_Clicked) X(no_Clicked) X(screenDismiss) X(nextClicked) X(resumeClicked) X(HitClip) \
    X(monopen) X(Hint_clicked) X(monVal)

// Each counter with the most the game ever sets it to: the remote holds two batteries, and the
// other counted items are never handed out.
#define MYVAR_COUNTERS(X)                                                                          \
    X(round1, 1) X(round3, 0) X(round4, 0) X(round2, 1) X(symbol1, 0) X(symbol2, 0) X(symbol3, 0) \
    X(symbol4, 0) X(symbol5, 0) X(obj40Num, 1) X(RoundCount, 2) X(SymbolCount, 0) X(StickCount, 0) \
    X(NailCount, 0)

#define MYVAR_TAKEN(X)                                                                            \
    X(wheel_taken) X(bowl_taken) X(hotpot_taken) X(lock1_taken) X(blade_taken) X(key_taken)       \
    X(soap_taken) X(soap2_taken) X(blade1_taken) X(purse_taken) X(box_taken) X(piece1_taken)      \
    X(news_taken) X(bag_taken) X(tupe_taken) X(stick_taken) X(hook_taken) X(lighter_taken)        \
    X(green_taken) X(piece2_taken) X(sheet_taken) X(lock2_taken) X(net_taken) X(mug_taken)        \
    X(rope_taken) X(lens_taken) X(liquid_taken) X(locks_taken) X(colorbox_taken) X(mag_taken)     \
    X(piece3_taken) X(tip1_taken) X(tip2_taken) X(zip_taken) X(dryer_taken) X(marker_taken)       \
    X(juck_taken) X(remote_taken) X(hand_taken) X(towel_taken) X(clue_taken) X(piece4_taken)      \
    X(tap_taken) X(pin_taken) X(shamboo_taken) X(soap1_taken) X(towel1_taken) X(spary_taken)      \
    X(bike_taken) X(machine_taken) X(gum1_taken) X(lighter1_taken) X(stone1_taken)                \
    X(stone2_taken) X(stone3_taken) X(siranj_taken) X(pin1_taken) X(mugs_taken) X(inject_taken)   \
    X(hint_taken) X(tape_taken) X(weights_taken) X(tupes_taken) X(symbol_taken) X(wood_taken)

#define MYVAR_USED(X)                                                                             \
    X(wood_hit) X(fire_hit) X(pot_hit) X(wheels_hit) X(net_hit) X(key_hit) X(icon_hit)            \
    X(lock1_hit) X(lock2_hit) X(gross_hit) X(hook_hit) X(hook1_hit) X(mug_hit) X(stick_hit)       \
    X(ropemag_hit) X(news_hit) X(lens_hit) X(battery_hit) X(battery1_hit) X(battery2_hit)         \
    X(locks_hit) X(hairdry_hit) X(paper_hit) X(printer_hit) X(sope_hit) X(weight_hit)             \
    X(waters_hit) X(soap1_hit) X(water1_hit) X(allhit) X(soap2_hit) X(shape_hit) X(samboo1_hit)   \
    X(samboo2_hit) X(spary_hit) X(zip_hit) X(wheel_hit) X(blade_hit) X(siranj_hit) X(stone_hit)   \
    X(stone1_hit) X(stone2_hit) X(stone3_hit) X(usi_hit) X(hotwater_hit) X(marker_hit)            \
    X(pin_hit) X(watertape_hit) X(piece_hit) X(piece1_hit) X(piece2_hit) X(piece3_hit)            \
    X(piece4_hit) X(usi1_hit)

#define MYVAR_SOLVED(X) \
    X(symboldone) X(reach) X(num1937) X(hairdone) X(colordone) X(handdone) X(smileydone) X(reach1) \
    X(letterdone) X(sun)

#define MYVAR_HINTS(X) X(hint1) X(hint2) X(hint3) X(hint4) X(hint5)

#define MYVAR_LOCKS(X) X(lock1) X(lock2) X(tapclick) X(tapclick1)

#define MYVAR_CLICKS(X)                                                                          \
    X(click111) X(click333) X(click1) X(click2) X(click3) X(click4) X(click5) X(click6) X(click7) \
    X(click8) X(click9) X(click10) X(click11) X(click12) X(click13) X(click14) X(click15)         \
    X(click16) X(click17) X(click18) X(click19) X(click20) X(click21) X(click22) X(click23)       \
    X(click24) X(click25) X(click26) X(click27) X(click28) X(click29) X(click30) X(click31)       \
    X(click32) X(click33) X(click34) X(click35)

// The puzzle families whose flags only ever go from false to true during a game.
#define MYVAR_PUZZLE_FLAGS(X) \
    MYVAR_TAKEN(X) MYVAR_USED(X) MYVAR_SOLVED(X) MYVAR_HINTS(X) MYVAR_LOCKS(X) MYVAR_CLICKS(X)

#define MYVAR_DECLARE_BOOL(name) static inline bool name = false;
#define MYVAR_DECLARE_REAL(name, most) static inline double name = 0;

class MyVar {
public:
    MyVar() = delete;

    // The local store "castles11" that holds the saved game; opened on first use.
    static rt::Store& so();

    static inline int32_t lastFrame = 0;
    static inline int32_t cframe = 1;
    MYVAR_SHELL_FLAGS(MYVAR_DECLARE_BOOL)
    static inline double TopCount = 0;
    MYVAR_COUNTERS(MYVAR_DECLARE_REAL)
    MYVAR_PUZZLE_FLAGS(MYVAR_DECLARE_BOOL)

    // Every field except `so` and `lastFrame` back to its start value.
    static void reset_fun();

    // A boolean field by its name as text ("piece3_hit"); null when there is none.
    static bool* flag(std::string_view name);
    // A real field (counters and TopCount) by name; null when there is none.
    static double* real(std::string_view name);

    struct Field {
        const char* name;
        bool* boolean = nullptr;
        double* number = nullptr;
        double most = 0;  // counters: the largest value the game gives it
    };
    static std::span<const Field> shellFlags();
    static std::span<const Field> counters();
    static std::span<const Field> puzzleFlags();  // families 4 to 9, in order
};
