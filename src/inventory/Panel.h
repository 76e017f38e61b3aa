#pragma once
// The close-up panel: one page per examinable item, opened from the bar and closed by its `btn`.
#include "platform/MovieClip.h"

class ItemPanel : public rt::MovieClip {
public:
    ItemPanel();
};
