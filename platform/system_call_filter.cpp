#include "platform/system_call_filter.h"

#include <errno.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/socket.h>

#include <cstring>
#include <memory>

namespace glimmora {

namespace {

// Refused outright: starting programs, reading or writing other processes,
// the kernel's key store, mounts and namespaces, kernel modules, BPF
// programs, the kernel's own I/O rings (whose operations pass by this
// filter) and the rest of the administrator's calls.
constexpr const char* kRefusedCalls[] = {
    "execve",
    "execveat",
#if !defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer stops the threads with ptrace at exit to look for leaks:
    // a sanitizer build keeps it.
    "ptrace",
#endif
    "process_vm_readv",
    "process_vm_writev",
    "kcmp",
    "pidfd_getfd",
    "add_key",
    "request_key",
    "keyctl",
    "mount",
    "umount2",
    "pivot_root",
    "move_mount",
    "open_tree",
    "fsopen",
    "fsconfig",
    "fsmount",
    "fspick",
    "mount_setattr",
    "unshare",
    "setns",
    "chroot",
    "init_module",
    "finit_module",
    "delete_module",
    "kexec_load",
    "kexec_file_load",
    "bpf",
    "perf_event_open",
    "userfaultfd",
    "io_uring_setup",
    "io_uring_enter",
    "io_uring_register",
    "swapon",
    "swapoff",
    "reboot",
    "acct",
    "settimeofday",
    "clock_settime",
    "adjtimex",
    "sethostname",
    "setdomainname",
    "iopl",
    "ioperm",
    "quotactl",
    "lookup_dcookie",
    "name_to_handle_at",
    "open_by_handle_at",
};

// New namespaces would let the process act as administrator inside them.
constexpr scmp_datum_t kNamespaceFlags[] = {CLONE_NEWNS,    CLONE_NEWUTS, CLONE_NEWIPC,
                                            CLONE_NEWUSER,  CLONE_NEWPID, CLONE_NEWNET,
                                            CLONE_NEWCGROUP};

struct ContextRelease {
    void operator()(scmp_filter_ctx context) const { seccomp_release(context); }
};

bool failed(int result, const char* what, std::string* error) {
    if (result == 0) return false;
    *error = std::string(what) + ": " + std::strerror(-result);
    return true;
}

}  // namespace

bool installSystemCallFilter(std::string* error) {
    const std::unique_ptr<void, ContextRelease> filter(seccomp_init(SCMP_ACT_ALLOW));
    if (!filter) {
        *error = "libseccomp could not start a filter";
        return false;
    }
    scmp_filter_ctx context = filter.get();
    const uint32_t refuse = SCMP_ACT_ERRNO(EPERM);
    for (const char* name : kRefusedCalls) {
        const int call = seccomp_syscall_resolve_name(name);
        if (call == __NR_SCMP_ERROR) continue;  // not a call of this architecture
        if (failed(seccomp_rule_add(context, refuse, call, 0), name, error)) return false;
    }
    // Sockets of the local machine only: the display, the sound server and
    // the session bus are reached through UNIX sockets.
    if (failed(
            seccomp_rule_add(context, refuse, SCMP_SYS(socket), 1, SCMP_A0(SCMP_CMP_NE, AF_UNIX)),
            "socket", error) ||
        failed(seccomp_rule_add(context, refuse, SCMP_SYS(socketpair), 1,
                                SCMP_A0(SCMP_CMP_NE, AF_UNIX)),
               "socketpair", error))
        return false;
    for (const scmp_datum_t flag : kNamespaceFlags)
        if (failed(seccomp_rule_add(context, refuse, SCMP_SYS(clone), 1,
                                    SCMP_A0(SCMP_CMP_MASKED_EQ, flag, flag)),
                   "clone", error))
            return false;
    // clone3 passes its flags in memory, where a filter cannot look: the C
    // library then falls back to clone, whose flags it can.
    if (failed(seccomp_rule_add(context, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0), "clone3",
               error))
        return false;
    // Every thread at once: the toolkit's and the media framework's threads run already.
    if (failed(seccomp_attr_set(context, SCMP_FLTATR_CTL_TSYNC, 1), "thread sync", error) ||
        failed(seccomp_attr_set(context, SCMP_FLTATR_CTL_NNP, 1), "no_new_privs", error) ||
        failed(seccomp_load(context), "loading the filter", error))
        return false;
    return true;
}

}  // namespace glimmora
