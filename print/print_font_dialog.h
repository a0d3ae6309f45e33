#pragma once
// The print font: a face, a size, bold and italic, which is all a printout keeps. A general
// font dialog also offers strikeout, underline and a writing system, which would be stored
// nowhere and printed never.

#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace tarnwick::print {

class PrintFontDialog : public QDialog {
    Q_OBJECT

  public:
    explicit PrintFontDialog(QWidget* parent = nullptr);

    // A face the list does not hold leaves the face chosen as it was.
    void setCurrentFont(const QFont& font);
    QFont currentFont() const;
    // What OK took; the font the dialog was opened on when it was cancelled.
    QFont selectedFont() const { return selected_; }

    QComboBox* face = nullptr;
    QDoubleSpinBox* size = nullptr;
    QCheckBox* bold = nullptr;
    QCheckBox* italic = nullptr;
    QLabel* sample = nullptr;

  public slots:
    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ListFaces();
    void ShowSample();

    QFont selected_;
};

}  // namespace tarnwick::print
