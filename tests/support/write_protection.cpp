/*
 * Makes a path read-only for as long as the object lives. The constructor clears the four write
 * bits from the saved permissions. If the thread holds any of the permission-overriding
 * capabilities, it also removes them from the effective set with capset, recording both old words.
 * The destructor puts the capabilities back first, so CAP_FOWNER is again available for the chmod
 * that restores the saved permissions.
 */
#include "support/write_protection.h"

#include <QFile>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velorina::testing {
namespace {

// All three capabilities are below bit 32, so only the first data word is ever changed.
constexpr unsigned int kOverrides =
    (1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH) | (1U << CAP_FOWNER);

bool readCapabilities(__user_cap_header_struct& header, __user_cap_data_struct (&data)[2]) {
    // Version 3 splits 64 capability bits over two data words; pid 0 means the calling thread.
    header = {_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

}  // namespace

WriteProtection::WriteProtection(const QString& path)
    : path_(path), saved_(QFile::permissions(path)) {
    QFile::setPermissions(path_, saved_ & ~(QFile::WriteOwner | QFile::WriteUser |
                                            QFile::WriteGroup | QFile::WriteOther));
    __user_cap_header_struct header{};
    __user_cap_data_struct data[2]{};
    // Without any override, as in an unprivileged run, capabilitiesDropped_ stays false and the
    // destructor restores only the permissions.
    if (readCapabilities(header, data) && (data[0].effective & kOverrides) != 0) {
        savedEffective_[0] = data[0].effective;
        savedEffective_[1] = data[1].effective;
        data[0].effective &= ~kOverrides;
        capabilitiesDropped_ = ::syscall(SYS_capset, &header, data) == 0;
    }
}

WriteProtection::~WriteProtection() {
    if (capabilitiesDropped_) {
        __user_cap_header_struct header{};
        __user_cap_data_struct data[2]{};
        if (readCapabilities(header, data)) {
            data[0].effective = savedEffective_[0];
            data[1].effective = savedEffective_[1];
            ::syscall(SYS_capset, &header, data);
        }
    }
    QFile::setPermissions(path_, saved_);
}

}  // namespace velorina::testing
