#pragma once

#include <QString>

#include <stdexcept>

namespace velorina {

// Why an import stopped, in the words the user reads.
class ImportError : public std::runtime_error {
  public:
    explicit ImportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

  private:
    QString message_;
};

}  // namespace velorina
