#pragma once

#include <QString>

#include <stdexcept>

namespace velorina {

// A failed database operation: the number and description the error report shows.
class DbError : public std::runtime_error {
  public:
    DbError(int number, const QString& description)
        : std::runtime_error(description.toStdString()),
          number_(number),
          description_(description) {}
    // An error the database engine returned: engineCode is its result code, extended
    // where the engine gave one (see engine_condition.h).
    DbError(int number, const QString& description, int engineCode) : DbError(number, description) {
        engineCode_ = engineCode;
    }

    int number() const { return number_; }
    // The engine's result code, or 0 when the error is the program's own.
    int engineCode() const { return engineCode_; }
    const QString& description() const { return description_; }

    // Numbers used for the store's own errors (the rest are the engine's result codes).
    static constexpr int kObjectClosed = 3704;
    static constexpr int kObjectOpen = 3705;
    static constexpr int kNotUpdatable = 3251;
    static constexpr int kNoCurrentRecord = 3021;
    static constexpr int kFieldNotFound = 3265;
    static constexpr int kChangedElsewhere = 3197;
    static constexpr int kTextNotStorable = 3163;  // a text no engine keeps as it was given

    // Engine codes of conditions only the server has (beyond the file engine's codes).
    static constexpr int kEngineChangedElsewhere = 0x7F0001;
    static constexpr int kEngineServerLost = 0x7F0002;
    // The server could not be reached or refused the login; the description says which.
    static constexpr int kEngineServerRefused = 0x7F0003;

  private:
    int number_;
    QString description_;
    int engineCode_ = 0;
};

// Thrown when the program must end at once (the database file could not be located).
// It is deliberately not a std::exception, so handlers of ordinary errors let it through.
struct ProgramEndRequested {};

}  // namespace velorina
