/*
 * Builds tables that pair each field's name with its address, so that reset and lookup by name
 * work from the same lists that declare the fields. A flag added to a list in the header is picked
 * up here without further code.
 */
#include "MyVar.h"

#include <array>

#include "platform/Runtime.h"

namespace {

#define MYVAR_BOOL_FIELD(name) MyVar::Field{#name, &MyVar::name, nullptr},
#define MYVAR_REAL_FIELD(name, most) MyVar::Field{#name, nullptr, &MyVar::name, most},

const MyVar::Field kShell[] = {MYVAR_SHELL_FLAGS(MYVAR_BOOL_FIELD)};
const MyVar::Field kCounters[] = {MYVAR_COUNTERS(MYVAR_REAL_FIELD)};
const MyVar::Field kPuzzle[] = {MYVAR_PUZZLE_FLAGS(MYVAR_BOOL_FIELD)};
// TopCount has a table of its own, so real() finds it while counters() leaves it out.
const MyVar::Field kTopCount[] = {{"TopCount", nullptr, &MyVar::TopCount}};

template <class Fields>
const MyVar::Field* find(const Fields& fields, std::string_view name) {
    for (auto& f : fields)
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace

rt::Store& MyVar::so() { return rt::runtime().store("castles11"); }

void MyVar::reset_fun() {
    cframe = 1;
    TopCount = 0;
    // The tables are const but the fields they point to are not, so writing through them is
    // allowed.
    for (auto& f : kShell) *f.boolean = false;
    for (auto& f : kCounters) *f.number = 0;
    for (auto& f : kPuzzle) *f.boolean = false;
}

bool* MyVar::flag(std::string_view name) {
    // The result points at the live field, so a write through it changes the game's state.
    for (auto table : {std::span<const Field>(kShell), std::span<const Field>(kPuzzle)})
        if (auto* f = find(table, name)) return f->boolean;
    return nullptr;
}

double* MyVar::real(std::string_view name) {
    if (auto* f = find(kCounters, name)) return f->number;
    if (auto* f = find(kTopCount, name)) return f->number;
    return nullptr;
}

std::span<const MyVar::Field> MyVar::shellFlags() { return kShell; }
std::span<const MyVar::Field> MyVar::counters() { return kCounters; }
std::span<const MyVar::Field> MyVar::puzzleFlags() { return kPuzzle; }
