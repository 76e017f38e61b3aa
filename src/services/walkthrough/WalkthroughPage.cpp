#include "services/walkthrough/WalkthroughPage.h"

#include "platform/Services.h"
#include "services/Settings.h"

namespace walkthrough {

std::string pageAddress(const std::string& base, int step) {
    std::string address;
    if (!base.empty() && base[0] == '/') {
        // A folder: a file address, each part of the path escaped.
        address = "file://";
        size_t from = 1;
        while (from <= base.size()) {
            size_t slash = base.find('/', from);
            if (slash == std::string::npos) slash = base.size();
            if (slash > from) address += "/" + rt::encodePathSegment(base.substr(from, slash - from));
            from = slash + 1;
        }
        address += "/";
    } else {
        address = base;
        if (!address.empty() && address.back() != '/') address += '/';
    }
    address += settings::my_VIDEO_ID;
    if (step > 0) address += "#step-" + std::to_string(step);
    return address;
}

int pageStepFor(const HouseState& pageStart, const Route& page, const HouseState& now, const Route& fromNow) {
    if (fromNow.steps.empty()) return 0;
    // On the page's way: the same progress as after one of its steps. Moves change no progress, so
    // several steps may match; the one standing where the player stands, else the first.
    auto sameProgress = [&now](const HouseState& s) {
        return s.flags == now.flags && s.bar == now.bar && s.counters == now.counters;
    };
    int onTheWay = -1;
    for (int k = -1; k < static_cast<int>(page.steps.size()); ++k) {
        const HouseState& after = k < 0 ? pageStart : page.states[k];
        if (!sameProgress(after)) continue;
        if (onTheWay < 0 || after.at == now.at) onTheWay = k;
        if (after.at == now.at) break;
    }
    if (onTheWay >= 0 && onTheWay + 1 < static_cast<int>(page.steps.size())) return onTheWay + 2;

    auto isMove = [](const Step& s) {
        return s.kind == StepKind::Go || s.kind == StepKind::Open || s.kind == StepKind::Examine;
    };
    size_t work = 0;
    while (work < fromNow.steps.size() && isMove(fromNow.steps[work])) ++work;
    if (work == fromNow.steps.size()) return 0;
    for (size_t k = 0; k < page.steps.size(); ++k) {
        if (!(page.steps[k] == fromNow.steps[work])) continue;
        // Back over the page's moves to that work, as far as the player still has them to make.
        size_t anchor = k;
        for (size_t m = k; m > 0 && isMove(page.steps[m - 1]); --m)
            for (size_t i = 0; i < work; ++i)
                if (page.steps[m - 1] == fromNow.steps[i]) anchor = m - 1;
        return static_cast<int>(anchor) + 1;
    }
    // A work the page does not hold: its top, where the player finds their way in.
    return 0;
}

}  // namespace walkthrough
