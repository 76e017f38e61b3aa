#pragma once
// The frame around a view clip `dor`: it adds the back button that leaves a close-up.
#include "platform/MovieClip.h"

class Symbol16_30 : public rt::MovieClip {
public:
    Symbol16_30();
    void Down_btnFun(rt::Event&);
};
