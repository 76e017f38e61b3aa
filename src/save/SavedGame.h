#pragma once
// The saved game's small accesses outside a full save: may it be continued, and the bar list.
#include <vector>

// The main-timeline frame of the view (4 to 10) that the saved record continues at; 0 when the
// store holds no game to continue.
int savedViewFrame();

// Whether the saved game was over: saved once its last lock was solved, which opens the front
// door and begins the escape. Such a game continues on its end page.
bool savedGameIsOver();

// Writes the bar list into the record and flushes it, so that every pickup reaches the disk.
void saveBarList(const std::vector<int>& ids);
