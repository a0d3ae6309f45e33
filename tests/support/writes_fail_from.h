#pragma once
// A disk that runs full part way through a write, for the tests of what a program then tells.

#include <sys/resource.h>
#include <sys/types.h>

#include <csignal>

#include <gtest/gtest.h>

// While it lives, every write that reaches past offset fails, as on a disk that has run
// full or gone bad there; the process is not killed for it.
class WritesFailFrom {
  public:
    explicit WritesFailFrom(off_t offset) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = static_cast<rlim_t>(offset);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~WritesFailFrom() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    WritesFailFrom(const WritesFailFrom&) = delete;
    WritesFailFrom& operator=(const WritesFailFrom&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};
