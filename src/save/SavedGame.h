#pragma once
// What the title page asks of the saved game: may it be continued.

// The main-timeline frame of the view (4 to 10) that the saved record continues at; 0 when the
// store holds no game to continue.
int savedViewFrame();

// Whether the saved game was over: saved once its last lock was solved, which opens the front
// door and begins the escape. Such a game continues on its end page.
bool savedGameIsOver();
