/*
 * Wires the root clip's frame scripts and sets up its services on construction, then gives other
 * code a way to reach the running root and its named children.
 */
#include "Ads.h"

#include "MyVar.h"

Ads::Ads() {
    addFrameScript(1, [this] { frame1(); });
    addFrameScript(2, [this] { frame2(); });
    addFrameScript(3, [this] { frame3(); });
    // The frame number is captured by value because the script runs after the loop has ended.
    for (int f = 4; f <= 10; ++f) addFrameScript(f, [this, f] { viewFrame(f); });
    addFrameScript(11, [this] { frame11(); });
    BannerAdsExample();
    PushExample();
    RatePromptExample();
    VideoAdsExample();
}

Ads* Ads::instance() {
    if (!rt::Runtime::exists()) return nullptr;
    return dynamic_cast<Ads*>(rt::runtime().rootClip());
}

void Ads::setChildVisible(const std::string& childName, bool visible) {
    if (auto* c = getChildByName(childName)) c->setVisible(visible);
}

bool Ads::inAdBreak() const {
    auto* holder = child("nMc");
    return holder && holder->currentLabel() == "adv";
}
