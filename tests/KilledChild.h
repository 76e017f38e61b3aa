#pragma once
// A child process killed with SIGKILL while it works, as a crash or a flat battery ends an app.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

struct KilledChild {
    std::string told;  // the first line the child wrote, without its newline
    int status = -1;   // as waitpid gives it; -1 when no child could be made
    bool killed() const { return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

// Forks a child that runs `work` with the write end of a pipe (`work` never returns), waits for the
// first line the child writes there, lets it go on for `delay`, then kills it.
template <class Work>
KilledChild killWhileWorking(Work&& work, std::chrono::microseconds delay) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(ends[0]);
        work(ends[1]);
        _exit(1);
    }
    ::close(ends[1]);
    KilledChild result;
    char c = 0;
    while (::read(ends[0], &c, 1) == 1 && c != '\n') result.told += c;
    ::close(ends[0]);
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    if (::waitpid(child, &result.status, 0) != child) result.status = -1;
    return result;
}
