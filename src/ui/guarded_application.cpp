#include "ui/guarded_application.h"

#include "data/db_error.h"

namespace velorina {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::setFailureHandler(
    std::function<void(QObject* receiver, const std::exception&)> handler) {
    failureHandler_ = std::move(handler);
}

void GuardedApplication::setEndHandler(std::function<void()> handler) {
    endHandler_ = std::move(handler);
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramEndRequested&) {
        if (endHandler_) {
            endHandler_();
        }
    } catch (const std::exception& error) {
        if (failureHandler_) {
            try {
                failureHandler_(receiver, error);
            } catch (...) {
                // The report itself failed; the program still goes on.
            }
        }
    } catch (...) {
        // Nothing known to report; the event is dropped and the program goes on.
    }
    return false;
}

}  // namespace velorina
