#pragma once
// The small progress window shown while the editor reads the database at start and sweeps
// it at exit. The user cannot close it: only the editor does, once the work is done.

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace tarnwick::editor {

// Says when a long loop may show its progress again: at most once per screen frame. A
// synchronous repaint for every one of 32,767 records would take most of the loop's time.
class FramePacer {
  public:
    static constexpr int kFrameMs = 16;
    // True on the first call and then once a frame has passed since the last true.
    bool Due();

  private:
    QElapsedTimer shown_;
};

class RecCounter : public QWidget {
    Q_OBJECT

  public:
    explicit RecCounter(QWidget* parent = nullptr);

    // Sets up the bar for messageCount records, places the window with its lower edge at
    // the middle of the screen and shows it.
    void Load(int messageCount) {
        Show(messageCount);
        Shown();
    }
    // Load in two steps, for a caller with work to do while the window system puts the
    // window up: the request to show it, then the wait until it is up and painted.
    void Show(int messageCount);
    void Shown();
    // Closes the window for good; the only way it goes away.
    void Unload();

    // 'Processing 7 Records', with the bar at 7, for the record at hand; the window is
    // repainted with them once a screen frame, and between frames they are left as last shown.
    void counter(int recnum);

    QLabel* Label1 = nullptr;
    QProgressBar* bar = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Place();
    void Refresh();

    bool unloading_ = false;
    FramePacer pacer_;
};

}  // namespace tarnwick::editor
