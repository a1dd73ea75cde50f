#pragma once

#include <QFileDevice>
#include <QString>

namespace velorina::testing {

// Makes a file or folder read-only for as long as it lives, and makes that bind this
// thread even when the tests run as the superuser: the capabilities that let the superuser
// write what its permissions forbid are set aside meanwhile. Everything is restored after.
class WriteProtection {
  public:
    explicit WriteProtection(const QString& path);
    ~WriteProtection();
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

  private:
    QString path_;
    QFileDevice::Permissions saved_;
    bool capabilitiesDropped_ = false;
    unsigned int savedEffective_[2] = {0, 0};
};

}  // namespace velorina::testing
