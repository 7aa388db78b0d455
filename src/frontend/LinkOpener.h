#pragma once
// Opens web and store addresses in the desktop's own handler: xdg-open started with
// posix_spawn and an argument vector, never through a shell, and only for http, https and
// market addresses free of blanks and shell characters (the link service's own rule,
// checked again here). Finished openers are reaped on the next call, so none lingers as a
// zombie.

#include <sys/types.h>
#include <string>
#include <vector>

class LinkOpener {
public:
    ~LinkOpener();
    // False, and `problem` set, when the address is refused or xdg-open cannot start.
    bool Open(const std::string& address, std::string& problem);
    // Collects openers that have exited.
    void Reap();

private:
    std::vector<pid_t> running_;
};
