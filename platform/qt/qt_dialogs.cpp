#include "qt_dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

namespace tarnwick {
namespace {

// Appends and closes at once, so a reader sees each line while the program still runs.
void LogLine(const QString& line) {
    const QString path = qEnvironmentVariable("TARNWICK_DIALOG_LOG");
    if (path.isEmpty()) return;
    QFile log(path);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    log.write((line + QLatin1Char('\n')).toUtf8());
}

// A box wraps its text at spaces only, and a run of letters wider than the box (a long web
// address, a message typed without spaces) ran off its edge, cut. Such a run is broken onto
// further lines where it reaches the width a box keeps its text within. Each run is measured
// whole first: nearly all fit, and measuring one letter more at a time shapes every run over
// and over before the box can open.
QString Breakable(const std::string& text, const QFontMetrics& metrics) {
    constexpr int kWidestLine = 480;  // pixels; a box's text is kept well inside this
    const QString in = QString::fromStdString(text);
    QString out;
    out.reserve(in.size());
    for (qsizetype at = 0; at < in.size();) {
        if (in[at].isSpace()) {
            out += in[at++];
            continue;
        }
        qsizetype end = at;
        while (end < in.size() && !in[end].isSpace()) ++end;
        const QStringView word = QStringView(in).mid(at, end - at);
        at = end;
        if (metrics.horizontalAdvance(word.toString()) <= kWidestLine) {
            out += word;
            continue;
        }
        QString run;  // the letters since the last break
        for (const QChar c : word) {
            if (metrics.horizontalAdvance(run + c) > kWidestLine) {
                out += QLatin1Char('\n');
                run.clear();
            }
            run += c;
            out += c;
        }
    }
    return out;
}

// A box grows with its text, and one taller than the screen hides its buttons where nobody
// can reach them. A text that would not fit is cut in the middle with "…", keeping its start
// and its last line (a reminder's "It is currently ..."); the dialog log keeps it whole.
QString FittingTheScreen(const QString& text, const QFontMetrics& metrics) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return text;
    // Room for the title bar, the buttons and the margins. The width is less than any box
    // gives its text, so the measure errs on the short side.
    const int room = screen->availableGeometry().height() - 200;
    constexpr int kWrapWidth = 240;
    const auto height = [&](const QString& candidate) {
        return metrics.boundingRect(QRect(0, 0, kWrapWidth, 1 << 24), Qt::TextWordWrap, candidate)
            .height();
    };
    if (room <= 0 || height(text) <= room) return text;
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'));
    const QString last =
        lastBreak >= 0 && text.size() - lastBreak <= 300 ? text.mid(lastBreak) : QString();
    const auto cut = [&](qsizetype kept) {
        return text.left(kept) + QStringLiteral("\u2026") + last;
    };
    qsizetype low = 0;
    qsizetype high = text.size() - last.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (height(cut(middle)) <= room) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return cut(low);
}

QString OneLine(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

// Where the desktop names no icon theme, Qt looks for a box's icon and its buttons' icons in
// "hicolor", which holds programs' icons and never a box's, and reads the whole index of its
// hundreds of folders to find that out: most of the wait for a program's first box. The box
// shows the style's own pictures in the end, and they are taken at once while this lives.
class StylePicturesOnly {
  public:
    StylePicturesOnly() : bare_(QIcon::themeName() == QLatin1String("hicolor")) {
        if (!bare_) return;
        searched_ = QIcon::themeSearchPaths();
        // An empty list would stand for the desktop's folders: a folder of the program's own
        // resources that does not exist holds no theme.
        QIcon::setThemeSearchPaths({QStringLiteral(":/no-icon-themes")});
    }
    ~StylePicturesOnly() {
        if (bare_) QIcon::setThemeSearchPaths(searched_);
    }
    StylePicturesOnly(const StylePicturesOnly&) = delete;
    StylePicturesOnly& operator=(const StylePicturesOnly&) = delete;

    // Whether the style's pictures are the ones taken.
    bool Bare() const { return bare_; }

  private:
    bool bare_;
    QStringList searched_;
};

// The style's pictures are PNG files inside Qt, which reads them itself. To find that out the
// image reader first loads every image plugin installed (and the libraries they bring) and asks
// each whether it knows the file, several milliseconds before the box can open. While this
// lives, and only where the style's pictures are taken (no plugin then has a picture to give),
// no plugin is found: the pictures are read at once, as they are added to the box. A box
// opened while another's plugins are still aside (from a timer in the first moment of its
// loop) shares the setting aside, and the paths come back when the last of them lets go.
class ImagePluginsAside {
  public:
    ImagePluginsAside() {
        if (Holders()++ == 0) {
            Kept() = QCoreApplication::libraryPaths();
            QCoreApplication::setLibraryPaths({});
        }
    }
    ~ImagePluginsAside() {
        if (--Holders() == 0) QCoreApplication::setLibraryPaths(Kept());
    }
    ImagePluginsAside(const ImagePluginsAside&) = delete;
    ImagePluginsAside& operator=(const ImagePluginsAside&) = delete;

  private:
    static int& Holders() {
        static int holders = 0;
        return holders;
    }
    static QStringList& Kept() {
        static QStringList kept;
        return kept;
    }
};

// What a box of each icon code shows and sounds. A box without an icon still beeps, as a
// desktop's plain box does: that beep is what the checker's "Default Beep" choice promises
// when it is paired with "No Icon".
struct BoxIcon {
    int code;
    QMessageBox::Icon picture;
    AlertKind alert;
};

constexpr BoxIcon kBoxIcons[] = {
    {box::Critical, QMessageBox::Critical, AlertKind::Error},
    {box::Question, QMessageBox::Question, AlertKind::Question},
    {box::Exclamation, QMessageBox::Warning, AlertKind::Warning},
    {box::Information, QMessageBox::Information, AlertKind::Information},
};
constexpr BoxIcon kNoIcon{0, QMessageBox::NoIcon, AlertKind::Default};

const BoxIcon& BoxIconFor(int icon) {
    for (const BoxIcon& known : kBoxIcons) {
        if (known.code == icon) return known;
    }
    return kNoIcon;
}

// A box from a program with no window of its own would otherwise open behind whatever the
// user is working in; onShown runs once, as the box first appears.
template <class Dialog>
class FrontDialog : public Dialog {
  public:
    FrontDialog() { this->setWindowModality(Qt::ApplicationModal); }

    std::function<void()> onShown;

  protected:
    void showEvent(QShowEvent* event) override {
        Dialog::showEvent(event);
        if (onShown) std::exchange(onShown, nullptr)();
        // Queued behind the show, so the window exists when the request goes out.
        QTimer::singleShot(0, this, [this] {
            this->raise();
            this->activateWindow();
        });
    }
};

// A Yes/No box must be answered Yes or No: Escape and the close box do nothing. Qt would
// otherwise take No as the escape button.
class SuiteMessageBox : public FrontDialog<QMessageBox> {
  public:
    explicit SuiteMessageBox(bool dismissable) : dismissable_(dismissable) {
        // After the modality is set, which would put the close box back.
        if (!dismissable_) {
            setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                           ~Qt::WindowCloseButtonHint);
        }
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!dismissable_ && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!dismissable_) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

  private:
    bool dismissable_;
};

int AnswerFor(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Cancel:
            return box::AnswerCancel;
        case QMessageBox::Yes:
            return box::AnswerYes;
        case QMessageBox::No:
            return box::AnswerNo;
        default:
            return box::AnswerOk;
    }
}

}  // namespace

QPixmap BoxIconPicture(int code) {
    // Taken from a box itself, so it is the picture of the style and theme the boxes use.
    QMessageBox shown;
    const StylePicturesOnly pictures;
    std::optional<ImagePluginsAside> plugins;
    if (pictures.Bare()) plugins.emplace();
    shown.setIcon(BoxIconFor(box::IconOf(code)).picture);
    return shown.iconPixmap();
}

QtDialogs::QtDialogs(SoundDevice* alerts) : alerts_(alerts) {}

int QtDialogs::MessageBox(const std::string& text, int code, const std::string& title) {
    const int buttons = box::ButtonsOf(code);
    const BoxIcon& icon = BoxIconFor(box::IconOf(code));

    SuiteMessageBox dialog(buttons != box::YesNo);
    std::optional<StylePicturesOnly> pictures(std::in_place);
    std::optional<ImagePluginsAside> plugins;
    if (pictures->Bare()) plugins.emplace();
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setTextFormat(Qt::PlainText);
    dialog.setText(FittingTheScreen(Breakable(text, dialog.fontMetrics()), dialog.fontMetrics()));
    dialog.setIcon(icon.picture);

    // The first button is the default, as the codes carry no default-button choice.
    // Unknown button codes show OK alone.
    QMessageBox::StandardButton dismissAs = QMessageBox::Ok;
    switch (buttons) {
        case box::OkCancel:
            dialog.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            dialog.setDefaultButton(QMessageBox::Ok);
            dialog.setEscapeButton(QMessageBox::Cancel);
            dismissAs = QMessageBox::Cancel;
            break;
        case box::YesNo:
            dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            dialog.setDefaultButton(QMessageBox::Yes);
            // Only reached if the box is closed from code rather than by the user.
            dismissAs = QMessageBox::No;
            break;
        default:
            dialog.setStandardButtons(QMessageBox::Ok);
            dialog.setDefaultButton(QMessageBox::Ok);
            dialog.setEscapeButton(QMessageBox::Ok);
            break;
    }

    const AlertKind alert = icon.alert;
    dialog.onShown = [&] {
        // One pass over the pattern: a "%1" inside a text must stay as it is.
        LogLine(QStringLiteral("BOX\t%1\t%2\t%3")
                    .arg(OneLine(title), QString::number(code), OneLine(text)));
        // Sounded once the box is on the screen: the first sound of a run starts the sound
        // device, which the box need not wait for. The plugins come back then too: finding
        // them again reads each one's description, which the box need not wait for either.
        QTimer::singleShot(0, &dialog, [this, alert, &plugins] {
            plugins.reset();
            if (alerts_) alerts_->PlayAlert(alert);
        });
    };

    pictures.reset();
    dialog.exec();
    plugins.reset();
    QAbstractButton* clicked = dialog.clickedButton();
    const int answer = AnswerFor(clicked ? dialog.standardButton(clicked) : dismissAs);
    LogLine(QStringLiteral("ANSWER\t%1").arg(answer));
    return answer;
}

std::string QtDialogs::InputBox(const std::string& prompt, const std::string& title) {
    FrontDialog<QInputDialog> dialog;
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(QString::fromStdString(prompt));
    // A prompt is text to read, never markup, whatever characters it holds.
    if (auto* label = dialog.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(QString());
    dialog.onShown = [&] {
        LogLine(QStringLiteral("INPUT\t%1\t%2").arg(OneLine(title), OneLine(prompt)));
    };

    std::string typed;
    if (dialog.exec() == QDialog::Accepted) typed = dialog.textValue().toStdString();
    LogLine(QStringLiteral("TYPED\t%1").arg(OneLine(typed)));
    return typed;
}

}  // namespace tarnwick
