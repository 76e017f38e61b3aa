#pragma once
// The clips that lead out of the app: the privacy link, the developer page and the more-games panel.
#include <string>
#include <vector>

#include "platform/Runtime.h"

// The privacy-policy link.
class Symbol109copy2_29 : public rt::MovieClip {
public:
    Symbol109copy2_29();

private:
    void pressed(rt::Event&);
};

// The app store's page of the maker's games.
class hklkhlcopy2_258 : public rt::MovieClip {
public:
    hklkhlcopy2_258();

private:
    void pressed(rt::Event&);
};

// Four other games, a rate button and two buttons that only spring when pressed.
class morebg_7copy2_7 : public rt::MovieClip {
public:
    morebg_7copy2_7();

private:
    // What a button remembers when the panel starts: its scale, its place and, for a game, its number.
    struct Button {
        std::weak_ptr<rt::DisplayObject> object;
        double scalevx = 1, scalevy = 1, vx = 0, vy = 0;
        int aa = 0;
    };
    void setUp();
    void remember(const std::string& name, int number);
    const Button* buttonOf(const rt::DisplayObject* object) const;
    void pressAnimation(rt::Event& e);
    void gamePressed(rt::Event& e);

    std::vector<std::string> storeIds_;
    std::vector<Button> buttons_;
};

// Binds the classes above and declares what they need of the content.
void installServiceClips(rt::Runtime& runtime);
