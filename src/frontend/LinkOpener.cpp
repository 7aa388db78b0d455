/*
 * Starts xdg-open for an address that passes the link rule and remembers its process id until a
 * later call finds it has ended. Open reaps before anything else and the destructor reaps once
 * more, neither waiting for an opener still running.
 */
#include "frontend/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "engine/simulated/Services.h"

extern char** environ;

LinkOpener::~LinkOpener() {
    Reap();
}

bool LinkOpener::Open(const std::string& address, std::string& problem) {
    Reap();
    if (!RecordedLinks::Allowed(address)) {
        problem = "refused to open '" + address +
                  "': only http, https and market addresses without blanks or shell "
                  "characters";
        return false;
    }
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        problem = "cannot start xdg-open for " + address + ": " + std::strerror(error);
        return false;
    }
    running_.push_back(pid);
    return true;
}

void LinkOpener::Reap() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, 0 means still running, so the pid is kept; the pid itself or an error
        // means there is nothing left to collect.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}
