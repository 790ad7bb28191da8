#include "platform/landlock_restriction.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

// The system's kernel headers may be older than the running kernel: the
// values below are the kernel's, for the rights those headers lack.
#ifndef LANDLOCK_ACCESS_FS_REFER
#define LANDLOCK_ACCESS_FS_REFER (1ULL << 13)
#endif
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif
#ifndef LANDLOCK_ACCESS_FS_IOCTL_DEV
#define LANDLOCK_ACCESS_FS_IOCTL_DEV (1ULL << 15)
#endif
#ifndef LANDLOCK_ACCESS_NET_BIND_TCP
#define LANDLOCK_ACCESS_NET_BIND_TCP (1ULL << 0)
#define LANDLOCK_ACCESS_NET_CONNECT_TCP (1ULL << 1)
#endif
#ifndef LANDLOCK_SCOPE_SIGNAL
#define LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET (1ULL << 0)
#define LANDLOCK_SCOPE_SIGNAL (1ULL << 1)
#endif
#ifndef LANDLOCK_CREATE_RULESET_VERSION
#define LANDLOCK_CREATE_RULESET_VERSION (1U << 0)
#endif

namespace glimmora {

namespace {

// The ruleset's attributes as the newest kernels read them; an older kernel
// takes the longer form as long as the fields it does not know are zero.
struct RulesetAttributes {
    uint64_t handledAccessFs = 0;
    uint64_t handledAccessNet = 0;
    uint64_t scoped = 0;
};

constexpr uint64_t kReadAccess =
    LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
constexpr uint64_t kWriteAccess = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_TRUNCATE |
                                  LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                                  LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                                  LANDLOCK_ACCESS_FS_REFER;
constexpr uint64_t kDeviceAccess = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_WRITE_FILE |
                                   LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_IOCTL_DEV;
// The rights that make sense on a file, rather than a folder.
constexpr uint64_t kFileAccess = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_READ_FILE |
                                 LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_TRUNCATE |
                                 LANDLOCK_ACCESS_FS_IOCTL_DEV;

// The file system rights each version handles: the first version's thirteen,
// then REFER (2), TRUNCATE (3), IOCTL_DEV (5).
uint64_t fileSystemRightsOf(int abi) {
    uint64_t rights = (1ULL << 13) - 1;
    if (abi >= 2) rights |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3) rights |= LANDLOCK_ACCESS_FS_TRUNCATE;
    if (abi >= 5) rights |= LANDLOCK_ACCESS_FS_IOCTL_DEV;
    return rights;
}

uint64_t accessFor(PathAccess access) {
    switch (access) {
        case PathAccess::List:
            return LANDLOCK_ACCESS_FS_READ_DIR;
        case PathAccess::Read:
            return kReadAccess;
        case PathAccess::ReadWrite:
            return kReadAccess | kWriteAccess;
        case PathAccess::Device:
            return kDeviceAccess;
    }
    return 0;
}

// False when the kernel refused the rule; a missing path is no failure.
bool addRule(int ruleset, const PathRule& rule, uint64_t handled, std::string* problem) {
    const int fd = open(rule.path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat status = {};
    uint64_t allowed = accessFor(rule.access) & handled;
    if (fstat(fd, &status) == 0 && !S_ISDIR(status.st_mode)) allowed &= kFileAccess;
    landlock_path_beneath_attr beneath{};
    beneath.allowed_access = allowed;
    beneath.parent_fd = fd;
    const long added =
        syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0);
    const int error = errno;
    close(fd);
    if (added == 0) return true;
    *problem = "the rule for " + rule.path + " was refused: " + std::strerror(error);
    return false;
}

}  // namespace

int landlockAbi() {
    const long abi =
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi > 0 ? int(abi) : 0;
}

LandlockOutcome restrictPathsAndPorts(const std::vector<PathRule>& rules) {
    LandlockOutcome outcome;
    outcome.abi = landlockAbi();
    if (outcome.abi == 0) return outcome;
    RulesetAttributes attributes;
    attributes.handledAccessFs = fileSystemRightsOf(outcome.abi);
    if (outcome.abi >= 4)
        attributes.handledAccessNet =
            LANDLOCK_ACCESS_NET_BIND_TCP | LANDLOCK_ACCESS_NET_CONNECT_TCP;
    // Abstract UNIX sockets stay open: the X server's and the session bus's
    // may be abstract ones, and the run reaches them after this point.
    if (outcome.abi >= 6) attributes.scoped = LANDLOCK_SCOPE_SIGNAL;
    const int ruleset =
        int(syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0) {
        outcome.problem = std::string("no ruleset: ") + std::strerror(errno);
        return outcome;
    }
    for (const PathRule& rule : rules) {
        if (!addRule(ruleset, rule, attributes.handledAccessFs, &outcome.problem)) {
            close(ruleset);
            return outcome;
        }
    }
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        syscall(SYS_landlock_restrict_self, ruleset, 0) != 0) {
        outcome.problem = std::string("not restricted: ") + std::strerror(errno);
        close(ruleset);
        return outcome;
    }
    close(ruleset);
    outcome.restricted = true;
    return outcome;
}

}  // namespace glimmora
