/*
 * Lets the user pick a font's face, size, bold and italic beside a live sample. The constructor
 * leaves the face list empty; ListFaces fills it when the dialog is first shown or given a font.
 * Each change to a control runs ShowSample, which draws with currentFont, the font built from the
 * controls. That font is stored in selected_ by setCurrentFont and again by accept, so cancelling
 * keeps the earlier one.
 */
#include "print_font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "print_run.h"

namespace tarnwick::print {

namespace {

// Whole sizes read "16", not "16.0"; a half-point size stored earlier still shows as such.
class PointSizeBox : public QDoubleSpinBox {
  public:
    using QDoubleSpinBox::QDoubleSpinBox;

  protected:
    // The 'g' format drops trailing zeros: 16 shows as "16" and 10.5 as "10.5".
    QString textFromValue(double value) const override { return locale().toString(value, 'g', 4); }
};

}  // namespace

PrintFontDialog::PrintFontDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Font");

    face = new QComboBox(this);
    face->setObjectName("face");

    size = new PointSizeBox(this);
    size->setObjectName("size");
    size->setDecimals(1);
    // The range is set before the value, since a spin box clamps its value to the range in force.
    size->setRange(kSmallestFontSize, kLargestFontSize);
    size->setSingleStep(1);
    size->setValue(16);

    bold = new QCheckBox("&Bold", this);
    bold->setObjectName("bold");
    italic = new QCheckBox("&Italic", this);
    italic->setObjectName("italic");

    sample = new QLabel("AaBbYyZz", this);
    sample->setObjectName("sample");
    sample->setAlignment(Qt::AlignCenter);
    // Fixed, so that a large size shows a part of the sample rather than a huge dialog.
    sample->setFixedSize(260, 90);
    sample->setFrameShape(QFrame::StyledPanel);

    auto* form = new QFormLayout;
    form->addRow("&Font:", face);
    form->addRow("&Size:", size);
    form->addRow("", bold);
    form->addRow("", italic);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrintFontDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrintFontDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sample);
    layout->addWidget(buttons);

    // Connected after the starting values are set, so building the controls redraws nothing and
    // the one call below draws the first sample.
    connect(face, &QComboBox::currentIndexChanged, this, &PrintFontDialog::ShowSample);
    connect(size, &QDoubleSpinBox::valueChanged, this, &PrintFontDialog::ShowSample);
    connect(bold, &QCheckBox::toggled, this, &PrintFontDialog::ShowSample);
    connect(italic, &QCheckBox::toggled, this, &PrintFontDialog::ShowSample);
    ShowSample();
}

void PrintFontDialog::ListFaces() {
    // Asking for every face installed takes a while; the print window opens without it.
    if (face->count() > 0) return;
    {
        // The first item added to an empty combo box becomes current and would signal. Signals are
        // held back while the list fills, and the sample is drawn once afterwards.
        const QSignalBlocker quiet(face);
        // The faces the printout can be set in, the same list the printer device offers.
        face->addItems(QFontDatabase::families());
    }
    ShowSample();
}

void PrintFontDialog::showEvent(QShowEvent* event) {
    ListFaces();
    QDialog::showEvent(event);
}

// The list must be filled before the family is looked up. The match ignores case, and a family not
// installed leaves the face as it was.
void PrintFontDialog::setCurrentFont(const QFont& font) {
    ListFaces();
    const int index = face->findText(font.family(), Qt::MatchFixedString);
    if (index >= 0) face->setCurrentIndex(index);
    // A font sized in pixels reports -1 points, and the size then stays unchanged.
    if (font.pointSizeF() > 0) size->setValue(font.pointSizeF());
    bold->setChecked(font.bold());
    italic->setChecked(font.italic());
    // Read back from the controls, so it holds what they could take: a size beyond the range is
    // stored clamped.
    selected_ = currentFont();
}

QFont PrintFontDialog::currentFont() const {
    QFont font(face->currentText());
    font.setPointSizeF(size->value());
    font.setBold(bold->isChecked());
    font.setItalic(italic->isChecked());
    return font;
}

void PrintFontDialog::accept() {
    // Stored before the base class closes the dialog and signals acceptance, so whoever is told
    // finds the new font in place.
    selected_ = currentFont();
    QDialog::accept();
}

void PrintFontDialog::ShowSample() {
    sample->setFont(currentFont());
}

}  // namespace tarnwick::print
