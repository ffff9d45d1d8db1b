// A child process that uses something of a test's tree (holds it open, locks it,
// works in it) until the test ends, so that a run sees another program's use.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace sweepkin::testing {

class User {
  public:
    User() = default;
    User(const User&) = delete;
    User& operator=(const User&) = delete;
    ~User() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    // Runs `use` in the child; true once it says it uses what it should. A `use` that
    // execs says so by the exec itself, which closes the child's end of the pipe.
    bool Start(const std::function<bool()>& use) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[0]);
            const char said = use() ? 'y' : 'n';
            if (::write(ends[1], &said, 1) != 1) ::_exit(1);
            while (true) ::pause();
        }
        ::close(ends[1]);
        char said = 0;
        const ssize_t got = pid_ > 0 ? ::read(ends[0], &said, 1) : -1;
        ::close(ends[0]);
        return got == 0 || said == 'y';
    }

  private:
    pid_t pid_ = -1;
};

}  // namespace sweepkin::testing
