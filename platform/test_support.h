// What the platform tests share: a disk that fills, for the failures of writes.
#pragma once

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>

namespace testing_support {

// While it lives, the disk is full after a few bytes of any file this process writes
// (RLIMIT_FSIZE), and a write past them fails with EFBIG instead of SIGXFSZ ending the test.
class FullDisk {
  public:
    FullDisk() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &signalBefore_);
        getrlimit(RLIMIT_FSIZE, &limitBefore_);
        rlimit limited = limitBefore_;
        limited.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &limitBefore_);
        sigaction(SIGXFSZ, &signalBefore_, nullptr);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    struct sigaction signalBefore_ {};
    rlimit limitBefore_{};
};

} // namespace testing_support
#endif
