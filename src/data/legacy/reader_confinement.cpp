#include "data/legacy/reader_confinement.h"

#include <QFile>

#include <fcntl.h>
#include <iconv.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <vector>

namespace velorina {
namespace {

// Landlock rights on files and folders, by the kernel's Landlock version: the first knows
// the rights up to making links; 2 adds moving between folders, 3 truncating, 5 device
// controls. Later versions add none that concern files.
constexpr __u64 kFirstVersionRights = (1ULL << 13) - 1;
constexpr __u64 kRefer = 1ULL << 13;
constexpr __u64 kTruncate = 1ULL << 14;
constexpr __u64 kDeviceControl = 1ULL << 15;

__u64 handledRights(int version) {
    __u64 rights = kFirstVersionRights;
    if (version >= 2) {
        rights |= kRefer;
    }
    if (version >= 3) {
        rights |= kTruncate;
    }
    if (version >= 5) {
        rights |= kDeviceControl;
    }
    return rights;
}

int landlockVersion() {
    const long version =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return version > 0 ? static_cast<int>(version) : 0;
}

bool allow(int ruleset, const QString& path, __u64 rights) {
    const int file = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    landlock_path_beneath_attr rule{};
    rule.allowed_access = rights;
    rule.parent_fd = file;
    const long added =
        ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    ::close(file);
    return added == 0;
}

// What the process reads from the system later is read now, while it still can: the local
// time zone (today's date goes into the new database) and the list of text conversions,
// which the C library reads once, on the reading library's first conversion.
void loadSystemData() {
    ::tzset();
    const iconv_t conversion = ::iconv_open("UTF-8", "UCS-2LE");
    if (conversion != reinterpret_cast<iconv_t>(-1)) {
        ::iconv_close(conversion);
    }
}

// Every file and folder right is taken from the process but reading source, reading,
// writing and truncating output, and reading random bytes (the database engine seeds its
// own random numbers from them).
bool confineFiles(int version, const QString& source, const QString& output) {
    landlock_ruleset_attr attributes{};
    attributes.handled_access_fs = handledRights(version);
    const long ruleset = ::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0);
    if (ruleset < 0) {
        return false;
    }
    const int rules = static_cast<int>(ruleset);
    const __u64 write = LANDLOCK_ACCESS_FS_WRITE_FILE | (version >= 3 ? kTruncate : 0);
    // A source or output that cannot be named keeps no right: reading or writing it then
    // fails like any other file.
    allow(rules, source, LANDLOCK_ACCESS_FS_READ_FILE);
    allow(rules, output, LANDLOCK_ACCESS_FS_READ_FILE | write);
    allow(rules, QStringLiteral("/dev/urandom"), LANDLOCK_ACCESS_FS_READ_FILE);
    const bool confined = ::syscall(SYS_landlock_restrict_self, rules, 0) == 0;
    ::close(rules);
    return confined;
}

#if defined(__x86_64__)
constexpr __u32 kArchitecture = AUDIT_ARCH_X86_64;
constexpr __u32 kOtherCallingConvention = 0x40000000;  // x32 system calls
#elif defined(__aarch64__)
constexpr __u32 kArchitecture = AUDIT_ARCH_AARCH64;
constexpr __u32 kOtherCallingConvention = 0;
#endif

#if defined(__x86_64__) || defined(__aarch64__)
// The system calls refused with EPERM: network, new processes and programs, and reaching
// into other processes. io_uring is refused too, as it can open connections by itself.
const std::vector<__u32>& refusedCalls() {
    static const std::vector<__u32> calls = {
        __NR_socket,         __NR_socketpair, __NR_connect,          __NR_bind,
        __NR_listen,         __NR_accept,     __NR_accept4,          __NR_execve,
        __NR_execveat,       __NR_ptrace,     __NR_process_vm_readv, __NR_process_vm_writev,
        __NR_io_uring_setup,
#ifdef __NR_fork
        __NR_fork,
#endif
#ifdef __NR_vfork
        __NR_vfork,
#endif
    };
    return calls;
}

sock_filter statement(__u16 code, __u32 value) {
    return BPF_STMT(code, value);
}

sock_filter jump(__u16 code, __u32 value, __u8 ifTrue, __u8 ifFalse) {
    return BPF_JUMP(code, value, ifTrue, ifFalse);
}

bool filterSystemCalls() {
    constexpr __u32 kAllow = SECCOMP_RET_ALLOW;
    constexpr __u32 kRefuse = SECCOMP_RET_ERRNO | EPERM;
    std::vector<sock_filter> program = {
        // A call made in another architecture's numbering ends the process.
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        jump(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
        statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    if (kOtherCallingConvention != 0) {
        program.push_back(jump(BPF_JMP | BPF_JGE | BPF_K, kOtherCallingConvention, 0, 1));
        program.push_back(statement(BPF_RET | BPF_K, kRefuse));
    }
    for (const __u32 call : refusedCalls()) {
        program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
        program.push_back(statement(BPF_RET | BPF_K, kRefuse));
    }
    // clone3 cannot be told apart from a new thread here: "not there" makes the C library
    // fall back to clone, whose flags can.
    program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1));
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS));
    // clone may make a thread of this process, never a new process.
    program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 1, 0));
    program.push_back(statement(BPF_RET | BPF_K, kAllow));
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])));
    program.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1));
    program.push_back(statement(BPF_RET | BPF_K, kAllow));
    program.push_back(statement(BPF_RET | BPF_K, kRefuse));

    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}
#else
bool filterSystemCalls() {
    return false;  // no filter written for this architecture
}
#endif

}  // namespace

ReaderConfinement confineReader(const QString& source, const QString& output) {
    ReaderConfinement confinement;
    // Neither Landlock nor the filter may be put in place by a process that could still
    // gain rights by running another program.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return confinement;
    }
    loadSystemData();
    confinement.landlockVersion = landlockVersion();
    if (confinement.landlockVersion > 0) {
        confinement.files = confineFiles(confinement.landlockVersion, source, output);
    }
    confinement.systemCalls = filterSystemCalls();
    return confinement;
}

}  // namespace velorina
