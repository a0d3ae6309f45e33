#pragma once
// The small progress window shown while the editor reads the database at start and sweeps
// it at exit. The user cannot close it: only the editor does, once the work is done.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tarnwick::editor {

class RecCounter : public QWidget {
    Q_OBJECT

  public:
    explicit RecCounter(QWidget* parent = nullptr);

    // Sets up the bar for messageCount records, places the window with its lower edge at
    // the middle of the screen and shows it.
    void Load(int messageCount);
    // Closes the window for good; the only way it goes away.
    void Unload();

    // 'Processing 7 Records', with the bar at 7.
    void counter(int recnum);

    QLabel* Label1 = nullptr;
    QProgressBar* bar = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Place();
    void Refresh();

    bool unloading_ = false;
};

}  // namespace tarnwick::editor
