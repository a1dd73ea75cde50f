#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace velorina {

// The program's application object. An error that escapes the handling of any event, which
// the screens' own traps did not catch, goes to the failure handler instead of ending the
// program; a request to end the program goes to the end handler.
class GuardedApplication : public QApplication {
    Q_OBJECT
  public:
    GuardedApplication(int& argc, char** argv);

    void setFailureHandler(std::function<void(QObject* receiver, const std::exception&)> handler);
    void setEndHandler(std::function<void()> handler);

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    std::function<void(QObject*, const std::exception&)> failureHandler_;
    std::function<void()> endHandler_;
};

}  // namespace velorina
