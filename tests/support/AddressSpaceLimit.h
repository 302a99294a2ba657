#pragma once

#include <QDeadlineTimer>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Whether a child's address space can be limited: the address and thread
// sanitizers reserve terabytes of it for their shadow memory.
// GCC names them with macros; clang only answers __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VZ_TEST_SANITIZED_ADDRESS_SPACE 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(VZ_TEST_SANITIZED_ADDRESS_SPACE)
inline constexpr bool kAddressSpaceLimitUsable = false;
#else
inline constexpr bool kAddressSpaceLimitUsable = true;
#endif

// Runs fn in a forked child whose address space may grow by at most headroom
// bytes beyond what it maps already, so that a large allocation fails there.
// Answers what fn answered; nullopt when the child ended any other way (an
// allocation that failed ends it) or ran for more than a minute.
inline std::optional<bool> inChildWithAddressSpaceHeadroom(qint64 headroom, const std::function<bool()>& fn)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(headroom);
        if (pages <= 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)
            ::_exit(3);
        bool answer = false;
        try {
            answer = fn();
        } catch (...) {
            ::_exit(4);
        }
        ::_exit(answer ? 0 : 1);
    }
    QDeadlineTimer deadline(60000);
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && !deadline.hasExpired())
        QThread::msleep(5);
    if (ended != child) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

} // namespace testsupport
