#pragma once
// Plays a game with seeded random taps, drags, arrows, bar scrolls, pauses, lifecycle and network
// changes and relaunches, advancing virtual time, and stops at the first broken invariant. With
// kills, half of the relaunches end the process without its exit event, as a crash does.
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "chaos/InvariantWatch.h"
#include "game/GameFixture.h"
#include "services/walkthrough/Solver.h"

class RandomPlayer {
public:
    RandomPlayer(GameFixture& game, uint32_t seed, bool withKills = false);
    ~RandomPlayer();
    RandomPlayer(const RandomPlayer&) = delete;
    RandomPlayer& operator=(const RandomPlayer&) = delete;

    // Plays from the splash of a freshly booted app: a new game, then random actions until the end
    // page or `maxActions` of them. Returns what broke, with the seed and the last actions;
    // nothing when the game stayed sound.
    std::optional<std::string> play(int maxActions);
    // The seed and the latest actions, oldest first.
    std::string history() const;
    int actionsPlayed() const { return actionCount_; }
    int kills() const { return kills_; }
    int continues() const { return continues_; }

private:
    using Action = void (RandomPlayer::*)();
    // An object and the stage point a finger would touch it at.
    struct Target {
        rt::DisplayObject* object;
        rt::Point at;
    };

    Action pickAction();
    void tapObject();
    void tapAnywhere();
    void dragBarItem();
    void swipe();
    void pressArrow();
    void pressBack();
    void scrollBar();
    void togglePause();
    void toggleActive();
    void toggleNetwork();
    void pressKey();
    void answerWebRequest();
    void waitLong();
    void relaunch();
    enum class Entry { NewGame, Continue, ContinueIfOffered };
    // From a freshly started app to a game in play, as a player goes: through the splash, past any
    // advertisement, then continue or new game. False, with the fault set, when the way is barred.
    bool enterGame(Entry entry);
    // After a continue: every item in exactly one place, the house, the bar or used up.
    void checkWhereabouts();
    // A covering advertisement shows its close control after a while; the player waits and taps it.
    void closeAdvertisement();

    // Objects of a kind that are shown (they and their ancestors) with their centre on the stage.
    std::vector<Target> shownObjects(bool (*wanted)(const rt::DisplayObject&));
    // Objects a finger can tap now: shown, and the hit at their centre lands in them.
    std::vector<Target> tappable();
    // The drop areas of the objects shown, covered or not.
    std::vector<Target> dropAreas();
    std::vector<Target> barItemsInView(const std::vector<Target>& all);
    void tapAt(rt::Point p, const std::string& what);
    void dragFromTo(rt::Point from, rt::Point to);
    // Taps a control by its path from the root; false when there is none.
    bool tapNamed(const std::string& path);
    // Where a finger finds the object: the point of a coarse grid over it nearest its centre that
    // hits it, else its centre.
    rt::Point touchPoint(const rt::DisplayObject& o);

    // Advances virtual time in display steps, checking the invariants after each.
    void advance(double ms);
    void checkInvariants();
    // Every state the game settles in keeps a way out of the house; looked at once per progress.
    void checkWayOut();
    void note(const std::string& action);
    // The dot path from the root clip, "@Class" for unnamed objects; a view that the services show
    // beside the root starts with its own name.
    std::string pathOf(const rt::DisplayObject* o) const;
    rt::Point randomPoint();
    template <class T>
    const T& anyOf(const std::vector<T>& v) {
        return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng_)];
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    GameFixture& game_;
    uint32_t seed_;
    bool withKills_;
    std::mt19937 rng_;
    InvariantWatch watch_;
    std::optional<std::string> fault_;
    std::unique_ptr<walkthrough::HouseModel> house_;
    std::shared_ptr<const walkthrough::Solver::Needs> needsOfANewGame_;
    std::vector<walkthrough::HouseState> progressSeen_;
    std::deque<std::string> recent_;
    int actionCount_ = 0;
    int exitsAsked_ = 0;  // times the game asked the device to end the app
    int kills_ = 0, continues_ = 0;
    bool active_ = true;
    bool online_ = true;
    void (*previousAbortHandler_)(int) = nullptr;
};
