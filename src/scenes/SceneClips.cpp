/*
 * Ties the view classes to their tables and derives from those same tables which children the
 * content must have, so a hotspot or loose item added to a table is required without a change
 * here.
 */
#include "scenes/SceneClips.h"

#include <string>

#include "platform/Runtime.h"
#include "scenes/ViewWrapper.h"
#include "scenes/Views.h"

void registerSceneClips(rt::Runtime& runtime) {
    runtime.registry.add<Symbol16_30>("Symbol16_30");
    for (const ViewEntry& view : houseViews())
        runtime.registry.add(view.className, [&view] { return std::make_shared<ViewClip>(*view.table); });
}

void declareSceneNeeds(rt::ContentNeeds& needs) {
    needs.instance("Symbol16_30", "Down_btn", 1).instance("Symbol16_30", "dor", 1);
    for (const ViewEntry& view : houseViews()) {
        // Children are numbered from 1, as ViewClip looks them up: three hotspots require m1, m2
        // and m3.
        for (size_t k = 1; k <= view.table->hotspots.size(); ++k)
            needs.instance(view.className, "m" + std::to_string(k), 1);
        for (const LooseItem& item : view.table->looseItems) needs.instance(view.className, item.name, 1);
        // The name is null for a view that plays nothing when a close-up closes.
        if (view.table->playsOnClose) needs.instance(view.className, view.table->playsOnClose, 1);
    }
    needs.instance("Symbol89_312", "water", 1);
    needs.clip("CUYGUSymbol114_441", 2);
}
