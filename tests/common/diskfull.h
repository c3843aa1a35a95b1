#pragma once
// A full disk for the life of the object: no file of this process grows beyond `bytes`
// (the write that would fails), whoever runs the test, root included.
#include <csignal>
#include <sys/resource.h>

class DiskFull {
public:
    explicit DiskFull(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        room(bytes);
    }
    ~DiskFull()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;

    // Files may grow to `bytes` from now on.
    void room(rlim_t bytes)
    {
        rlimit tight = saved_;
        tight.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tight);
    }

private:
    void (*handler_)(int);
    rlimit saved_{};
};
