#include "crash_report.h"

#include <QByteArray>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace velorina::testing {
namespace {

// A signal handler can only read what was prepared before it ran, so the failure line
// for the running step is kept ready here, as bytes.
constexpr std::size_t kPlaceSize = 4096;
char crashPlace[kPlaceSize] = "FAIL (no scenario started yet)";
// 30 is the length of the text above, so a crash before any step prints it whole.
volatile std::sig_atomic_t crashPlaceLength = 30;

const char* signalName(int signal) {
    switch (signal) {
        case SIGABRT:
            return "aborted";
        case SIGSEGV:
            return "segmentation fault";
        case SIGFPE:
            return "arithmetic fault";
        case SIGILL:
            return "illegal instruction";
        case SIGBUS:
            return "bus error";
        default:
            return "signal";
    }
}

void writeAll(const char* bytes, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; on an
        // error or a zero result it gives up rather than spin.
        const ssize_t written = ::write(STDOUT_FILENO, bytes, size);
        if (written <= 0) {
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Uses only write and _exit, so it neither formats nor allocates; _exit also skips atexit handlers
// and stdio flushing.
extern "C" void reportCrash(int signal) {
    writeAll(crashPlace, static_cast<std::size_t>(crashPlaceLength));
    static constexpr char kStopped[] = ": the runner stopped (";
    writeAll(kStopped, sizeof kStopped - 1);
    const char* name = signalName(signal);
    writeAll(name, std::strlen(name));
    writeAll(")\n", 2);
    ::_exit(3);
}

}  // namespace

void installCrashReport() {
    for (const int signal : {SIGABRT, SIGSEGV, SIGFPE, SIGILL, SIGBUS}) {
        struct sigaction action {};
        action.sa_handler = reportCrash;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND restores the default action once the handler starts, so a second fault of
        // the same signal ends the process.
        action.sa_flags = static_cast<int>(SA_RESETHAND);
        sigaction(signal, &action, nullptr);
    }
}

void setCrashPlace(const QString& file, int line) {
    const QByteArray place = QStringLiteral("FAIL %1:%2").arg(file).arg(line).toLocal8Bit();
    // A longer place is cut to 4096 bytes; no terminator is stored, as the length says where it
    // ends.
    const std::size_t size =
        std::min<std::size_t>(static_cast<std::size_t>(place.size()), kPlaceSize);
    // Zeroing first means a signal during the copy prints an empty place, not a half-written one.
    crashPlaceLength = 0;
    std::memcpy(crashPlace, place.constData(), size);
    crashPlaceLength = static_cast<std::sig_atomic_t>(size);
}

}  // namespace velorina::testing
