#pragma once
// The options window: the sound and the icon the checker's boxes carry, for every message at
// once. It reads the three settings each time it opens and writes them only on Apply.

#include <QDialog>
#include <QString>

#include <string>

#include "editor_services.h"
#include "one_based.h"

class QButtonGroup;
class QFileDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;

namespace tarnwick {
class ControlHelp;
}

namespace tarnwick::editor {

// Outer size in twips, 15 to the pixel.
inline constexpr int kOptionsWidthTwips = 5055;
inline constexpr int kOptionsHeightTwips = 2700;

class MsgOptions : public QDialog {
    Q_OBJECT

  public:
    explicit MsgOptions(EditorServices& services, QWidget* parent = nullptr);

    // Reads the settings into the options and places the window; show it with exec().
    void Load();

    void SoundOptions_Click(int index);
    void IconOptions_Click(int index);
    void Soundbtn_Click();
    void Applybtn_Click();
    void CancelBtn_Click();

    // The Tag of the control a mouse button was last pressed on.
    std::string HelpTag;
    // The custom sound file as the file dialog holds it: loaded from the settings, replaced
    // by a file the user picks, written on Apply with Custom Sound selected.
    QString FileName;

    OneBased<QGroupBox*, 2> Frames;
    OneBased<QRadioButton*, 3> SoundOptions;
    QPushButton* Soundbtn = nullptr;
    OneBased<QRadioButton*, 5> IconOptions;
    OneBased<QLabel*, 5> IconPreview;  // 1..4 hold the pictures, 5 shows the chosen one
    QLabel* Preview = nullptr;
    QPushButton* Applybtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* Status = nullptr;
    QMenu* WhatsThisPopup = nullptr;
    QAction* WhatsThis = nullptr;

  protected:
    // Shows the custom sound's file dialog and returns how it was closed.
    virtual int ShowFileDialog(QFileDialog& dialog);

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void CreateControls();
    void CreateHelp();
    void Place();
    void PlaceStatus();
    int Selected(const QButtonGroup* group) const;

    EditorServices& services_;
    QButtonGroup* sounds_ = nullptr;
    QButtonGroup* icons_ = nullptr;
    ControlHelp* help_ = nullptr;
    bool placed_ = false;
};

}  // namespace tarnwick::editor
