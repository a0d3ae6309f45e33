#pragma once
// The signals that ask a program to end (SIGTERM at logout or shutdown, SIGHUP when the
// terminal or session goes, SIGINT from Ctrl+C) delivered as a Qt signal in the event loop,
// where the editor can run its normal shut-down instead of dying with its work unwritten.

#include <QObject>

class QSocketNotifier;

namespace tarnwick::editor {

class TerminationSignals : public QObject {
    Q_OBJECT

  public:
    // Only one may exist at a time: the system's handlers are process-wide.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

  signals:
    void received(int signalNumber);

  private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tarnwick::editor
