// How the copies of the program left the database file, as the side file's mark tells the
// next start: only when the last copy to close closed through the program's end, and no
// whole check is owed, does the next start skip the check of every page.
#include "data/station_lock.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace velorina {
namespace {

enum class Step { Start, CloseCleanly, Killed, CheckPassed };

struct Event {
    int copy;  // which of three copies of the program
    Step step;
};

struct Case {
    const char* what;
    std::vector<Event> events;
    bool owedAtNextStart;
};

TEST(StationLockMark, TheNextStartOwesTheWholeCheckUnlessTheLastCopyClosedCleanly) {
    const Case cases[] = {
        {"a side file never marked", {}, true},
        {"one copy, checked, closed cleanly",
         {{0, Step::Start}, {0, Step::CheckPassed}, {0, Step::CloseCleanly}},
         false},
        {"one copy, checked, killed",
         {{0, Step::Start}, {0, Step::CheckPassed}, {0, Step::Killed}},
         true},
        {"the check owed never made, closed cleanly",
         {{0, Step::Start}, {0, Step::CloseCleanly}},
         true},
        {"after a clean close, a start that closes cleanly again",
         {{0, Step::Start},
          {0, Step::CheckPassed},
          {0, Step::CloseCleanly},
          {1, Step::Start},
          {1, Step::CloseCleanly}},
         false},
        {"after a clean close, a start that is killed",
         {{0, Step::Start},
          {0, Step::CheckPassed},
          {0, Step::CloseCleanly},
          {1, Step::Start},
          {1, Step::Killed}},
         true},
        {"the first copy closes cleanly while the second runs; the second is killed",
         {{0, Step::Start},
          {0, Step::CheckPassed},
          {1, Step::Start},
          {0, Step::CloseCleanly},
          {1, Step::Killed}},
         true},
        {"both close cleanly, the last after the first",
         {{0, Step::Start},
          {0, Step::CheckPassed},
          {1, Step::Start},
          {1, Step::CloseCleanly},
          {0, Step::CloseCleanly}},
         false},
        {"the second copy made the owed check while the first ran",
         {{0, Step::Start},
          {1, Step::Start},
          {1, Step::CheckPassed},
          {0, Step::CloseCleanly},
          {1, Step::CloseCleanly}},
         false},
        {"a copy that never held the lock closes cleanly alone",
         {{0, Step::Start}, {0, Step::Killed}, {2, Step::CloseCleanly}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString database = QDir(folder.path()).filePath(QStringLiteral("BDAROLVASTRA.mdb"));
        std::array<std::unique_ptr<StationLock>, 3> copies;
        for (auto& copy : copies) {
            copy = std::make_unique<StationLock>(database);
        }
        for (const Event& event : c.events) {
            StationLock& copy = *copies.at(event.copy);
            switch (event.step) {
                case Step::Start:
                    ASSERT_TRUE(copy.holdShared());
                    break;
                case Step::CheckPassed:
                    copy.wholeCheckDone();
                    break;
                case Step::CloseCleanly:
                    copy.closeCleanly();
                    break;
                case Step::Killed:
                    // The system lets a killed copy's lock go; its mark stays as it was.
                    copies.at(event.copy) = std::make_unique<StationLock>(database);
                    break;
            }
        }
        for (auto& copy : copies) {
            copy.reset();  // every copy gone, killed or closed
        }
        StationLock next(database);
        ASSERT_TRUE(next.holdShared());
        EXPECT_EQ(next.wholeCheckOwed(), c.owedAtNextStart);
    }
}

// A copy that joins others reads the mark the first one left, and owes what it owes.
TEST(StationLockMark, ACopyJoiningAnotherOwesTheCheckTheFirstOwes) {
    QTemporaryDir folder;
    const QString database = QDir(folder.path()).filePath(QStringLiteral("BDAROLVASTRA.mdb"));
    StationLock first(database);
    ASSERT_TRUE(first.holdShared());
    StationLock second(database);
    ASSERT_TRUE(second.holdShared());
    EXPECT_TRUE(second.wholeCheckOwed());
    first.wholeCheckDone();
    EXPECT_FALSE(second.wholeCheckOwed());
}

}  // namespace
}  // namespace velorina
