#pragma once

#include <QString>
#include <QStringList>

#include <random>

namespace velorina {

class Connection;

// Fills a fresh database with a church register of a realistic shape: the church, its
// congregations, a user, and members with accented Portuguese names, split birth and
// wedding dates, masked phones and the usual mix of standings. The same seed gives the
// same register.
class MemberGenerator {
  public:
    explicit MemberGenerator(unsigned seed = 20260305) : random_(seed) {}

    // The user the register gets, for lookups.
    static QString userName() { return QStringLiteral("secretaria"); }

    void fill(Connection& connection, int memberCount);
    // Adds churchCount rows to TbIgrejas, with accented names and addresses.
    void fillChurches(Connection& connection, int churchCount);

  private:
    const QString& pick(const QStringList& choices);
    bool chance(int percent);
    int between(int low, int high);
    QString personName(bool female);
    QString phone(bool mobile);
    QString shortDate(int fromYear, int toYear);

    std::mt19937 random_;
    QStringList congregations_;
};

}  // namespace velorina
