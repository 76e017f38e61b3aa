/*
 * Turns a solved route into lines of text for the runner: for each step, first the taps and drags
 * that carry it out, then the expectations drawn from comparing the states on either side of it.
 * Both halves depend on the state before the step, so runnerScript carries that state along, from
 * the new game through the route's states. The route must therefore start at a new game and hold
 * one state per step.
 */
#include "services/walkthrough/RunnerScript.h"

#include "MyVar.h"
#include "inventory/HousePaths.h"
#include "inventory/Panel.h"

namespace walkthrough {

namespace {

void tap(std::vector<std::string>& out, const std::string& path) {
    out.push_back("tap " + path);
    out.push_back("settle");
}

// An Examine counts as staying, since the caller asks the model whether the old page must close
// first. The default case reads step.action, which must be a valid index for every work.
bool leavesThePanel(const HouseModel& model, const Step& step) {
    switch (step.kind) {
        case StepKind::Go:
        case StepKind::Open: return true;
        case StepKind::Examine: return false;
        default: return model.actions()[step.action].place.kind != PlaceKind::Page;
    }
}

// Differs from leavesThePanel for a work in a close-up: with page 5 open over close-up 3, that
// work closes the panel but keeps the close-up. A work on a page leaves neither.
bool leavesTheCloseUp(const HouseModel& model, const Step& step, const HouseState& before) {
    switch (step.kind) {
        case StepKind::Go: return true;
        case StepKind::Open: return step.view != before.at.view || step.hotspot != before.at.closeUp;
        case StepKind::Examine: return false;
        default: return model.actions()[step.action].place.kind == PlaceKind::Room;
    }
}

}  // namespace

std::vector<std::string> stepCommands(const HouseModel& model, const Step& step, const HouseState& before) {
    std::vector<std::string> out;
    const View& here = model.views()[before.at.view];
    const bool panelOpen = before.at.page != ItemPanel::kClosed;
    if (panelOpen && (leavesThePanel(model, step) ||
                      (step.kind == StepKind::Examine && model.pageFor(before, step.item).closesFirst)))
        tap(out, "panel.btn");
    // Comes after the panel is closed and before any walking, while the player is still in the
    // view whose wrapper holds the button.
    if (before.at.closeUp && leavesTheCloseUp(model, step, before)) tap(out, here.wrapper + ".Down_btn");
    if ((step.kind == StepKind::Go || step.kind == StepKind::Open) && step.view != before.at.view) {
        const auto routes = model.routesFrom(before);
        for (const std::string& control : routes[step.view]) tap(out, control);
    }
    switch (step.kind) {
        case StepKind::Go: break;
        case StepKind::Open: tap(out, house::hotspot(model.views()[step.view].wrapper, step.hotspot)); break;
        case StepKind::Examine:
            out.push_back("bar " + std::to_string(step.item));
            tap(out, house::barItem(step.item));
            break;
        case StepKind::Take:
        case StepKind::Tap: tap(out, model.actions()[step.action].part); break;
        case StepKind::Use: {
            const Action& a = model.actions()[step.action];
            out.push_back("bar " + std::to_string(a.item));
            out.push_back("drag " + std::to_string(a.item) + " " + a.part);
            out.push_back("settle");
            break;
        }
        case StepKind::Code: {
            const Action& a = model.actions()[step.action];
            // The first tap shows the wheels or the keypad; the others set the code.
            tap(out, a.presses.front());
            // Needs at least one press, as front() on an empty list is undefined. Three presses
            // give tap, settle, tap, tap, settle.
            for (size_t i = 1; i < a.presses.size(); ++i) out.push_back("tap " + a.presses[i]);
            out.push_back("settle");
            break;
        }
    }
    return out;
}

std::vector<std::string> stepChecks(const HouseModel& model, const HouseState& before, const HouseState& after) {
    std::vector<std::string> out;
    if (after.at.view != before.at.view) out.push_back("expect label " + model.views()[after.at.view].label);
    // Only differences are written, so a flag that changes when it should not goes unnoticed here.
    for (int f = 0; f < model.flagCount(); ++f)
        if (after.flags[f] != before.flags[f])
            out.push_back("expect flag " + model.flagName(f) + (after.flags[f] ? " true" : " false"));
    // Counters are stored in the order of MyVar's list, so c must advance for unchanged ones too.
    int c = 0;
    for (const MyVar::Field& field : MyVar::counters()) {
        if (after.counters[c] != before.counters[c])
            out.push_back("expect flag " + std::string(field.name) + " " + std::to_string(after.counters[c]));
        ++c;
    }
    for (int item = 1; item <= kItems; ++item)
        if (after.bar[item] != before.bar[item])
            out.push_back((after.bar[item] ? "expect holds " : "expect lacks ") + std::to_string(item));
    // Once out, the game has left the views for the end page.
    if (model.escaped(after)) return out;
    // A close-up number means something only within its view, so a change of view alone also
    // writes this check: walking from room to room expects 0.
    if (after.at.closeUp != before.at.closeUp || after.at.view != before.at.view)
        out.push_back("expect flag TopCount " + std::to_string(after.at.closeUp));
    // Closing the panel from page 7 expects frame 1, the closed one.
    if (after.at.page != before.at.page) out.push_back("expect frame panel " + std::to_string(after.at.page));
    return out;
}

std::string runnerScript(const HouseModel& model, const Route& route, bool snapshots) {
    std::string script =
        "# Written by escape-house-solve --script: the solver's route from a new game, each step\n"
        "# checked against what the solver expects it to change.\n"
        "wait 15000\nexpect label playpage\ntap play_btn\ntap next_btns\nsettle\nexpect label main\n";
    HouseState at = model.newGame();
    for (size_t i = 0; i < route.steps.size(); ++i) {
        script += "# step " + std::to_string(i + 1) + "\n";
        for (const std::string& line : stepCommands(model, route.steps[i], at)) script += line + "\n";
        for (const std::string& line : stepChecks(model, at, route.states[i])) script += line + "\n";
        if (snapshots) script += "snap step-" + std::to_string(i + 1) + "\n";
        // Moves on only after both calls have used the old state.
        at = route.states[i];
    }
    script += "expect label finalpages\n";
    return script;
}

}  // namespace walkthrough
