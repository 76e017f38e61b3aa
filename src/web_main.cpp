// The browser game: the content packed into the page's file system, the game's classes and the
// browser backend, which the page drives from here on.
#include "Game.h"
#include "platform/web/Exports.h"

int main() {
    rt::web::setBoot({ESCAPE_HOUSE_CONTENT, game::install, game::makeProbe});
    return 0;
}
