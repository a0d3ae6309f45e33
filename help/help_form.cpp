#include "help_form.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>

#include <functional>
#include <utility>

#include "geometry.h"
#include "tarnwick/version.h"

namespace {

using tarnwick::Px;
using tarnwick::PxRect;
using tarnwick::Twips;

// The form's outer size, frame and caption included.
constexpr int kFormWidth = 9210;
constexpr int kFormHeight = 4515;
constexpr int kResultsLeft = 4800;
constexpr int kResultsTop = 600;

QFont DesignFont(const QString& family, qreal points) {
    QFont font;
    // Where the old faces are missing, take the metric-compatible serif: the list and the
    // find box were sized for faces that narrow, and a wider stand-in cuts long titles off.
    font.setFamilies({family, QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    font.setPointSizeF(points);
    font.setStyleHint(QFont::Serif);
    return font;
}

void PaintWhite(QWidget* widget, const QColor& text = Qt::black) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
}

// Whatever way focus arrives, the caret waits at the end so the user can go on typing.
class FindField : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        end(false);
    }
};

// Ordered without regard to case, as the topic list has always been.
class TopicItem : public QListWidgetItem {
  public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

class TopicList : public QListWidget {
  public:
    using QListWidget::QListWidget;
    std::function<void()> onMouseRelease;

  protected:
    // The press has already chosen the entry; the release hands it on.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QListWidget::mouseReleaseEvent(event);
        if (onMouseRelease) onMouseRelease();
    }
};

bool IsKeyEvent(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
}

bool IsClickEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::ContextMenu;
}

}  // namespace

Lorvane::Lorvane(const QString& commandLine, QWidget* parent)
    : Lorvane(LoadHelpTopics(), commandLine, parent) {}

Lorvane::Lorvane(QList<HelpTopic> topics, const QString& commandLine, QWidget* parent)
    : QWidget(parent), topics_(std::move(topics)) {
    setWindowTitle(QStringLiteral(TARNWICK_DISPLAY_NAME " Help"));

    Label[0] = new QLabel(QStringLiteral("Help Topics"), this);
    Label[0]->move(Px(360), Px(120));
    Label[1] = new QLabel(QStringLiteral("Help Results"), this);
    Label[1]->move(Px(6120), Px(240));
    for (QLabel* label : Label) label->adjustSize();

    FindBox = new FindField(this);
    FindBox->setGeometry(PxRect(240, 480, 3615, 360));
    FindBox->setFont(DesignFont(QStringLiteral("MS Serif"), 9.75));
    PaintWhite(FindBox);

    auto* list = new TopicList(this);
    HelpTopics = list;
    HelpTopics->setGeometry(PxRect(240, 960, 4215, 3180));
    HelpTopics->setFont(DesignFont(QStringLiteral("MS Serif"), 9.75));
    HelpTopics->setSelectionMode(QAbstractItemView::SingleSelection);
    HelpTopics->setSortingEnabled(true);
    // Long titles are cut at the edge rather than pushing in a second scroll bar.
    HelpTopics->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HelpTopics->setTextElideMode(Qt::ElideNone);
    PaintWhite(HelpTopics);

    HelpResults = new QPlainTextEdit(this);
    HelpResults->setGeometry(PxRect(kResultsLeft, kResultsTop, 3975, 3495));
    HelpResults->setFont(DesignFont(QStringLiteral("Times New Roman"), 14.25));
    HelpResults->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    HelpResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HelpResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HelpResults->setReadOnly(true);
    HelpResults->setContextMenuPolicy(Qt::NoContextMenu);
    PaintWhite(HelpResults, Qt::black);
    HelpResults->installEventFilter(this);
    HelpResults->viewport()->installEventFilter(this);

    setTabOrder(FindBox, HelpTopics);
    setTabOrder(HelpTopics, HelpResults);

    connect(FindBox, &QLineEdit::textChanged, this, [this](const QString& text) { Find(text); });
    connect(HelpTopics, &QListWidget::itemSelectionChanged, this, [this] { ShowSelectedTopic(); });
    list->onMouseRelease = [this] { CopySelectedTitleToFindBox(); };

    // Until the window manager has framed the window, the frame adds nothing; FitOuterSize
    // takes the frame off again once it is known.
    resize(Px(kFormWidth), Px(kFormHeight));
    CentreOnScreen();
    CreateHelpTopics();
    OpenOn(commandLine);
}

void Lorvane::CreateHelpTopics() {
    HelpTopics->clear();
    for (const HelpTopic& topic : std::as_const(topics_))
        HelpTopics->addItem(new TopicItem(topic.title));
}

QString Lorvane::RetrieveHelp(const QString& HelpId) const {
    for (const HelpTopic& topic : topics_)
        if (topic.title == HelpId) return topic.text;
    return {};
}

void Lorvane::OpenOn(const QString& commandLine) {
    if (commandLine.isEmpty()) return;
    for (int row = 0; row < HelpTopics->count(); ++row) {
        const QString title = HelpTopics->item(row)->text();
        if (commandLine.compare(title, Qt::CaseInsensitive) != 0) continue;
        HelpTopics->setCurrentRow(row);
        FindBox->setText(title);
    }
}

void Lorvane::Find(const QString& text) {
    if (text.isEmpty()) {
        HelpTopics->setCurrentRow(-1);
        HelpTopics->clearSelection();
        return;
    }
    for (int row = 0; row < HelpTopics->count(); ++row) {
        if (HelpTopics->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
            HelpTopics->setCurrentRow(row);
            return;
        }
    }
    // Nothing begins so: the topic on display stays, so a typing slip costs nothing.
}

void Lorvane::ShowSelectedTopic() {
    const QList<QListWidgetItem*> selected = HelpTopics->selectedItems();
    const QString title = selected.isEmpty() ? QString() : selected.first()->text();
    HelpResults->setPlainText(RetrieveHelp(title));
}

void Lorvane::CopySelectedTitleToFindBox() {
    const QList<QListWidgetItem*> selected = HelpTopics->selectedItems();
    FindBox->setText(selected.isEmpty() ? QString() : selected.first()->text());
    FindBox->end(false);
}

bool Lorvane::eventFilter(QObject* watched, QEvent* event) {
    if (watched != HelpResults && watched != HelpResults->viewport())
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (IsKeyEvent(type)) return true;
    if (IsClickEvent(type)) {
        FindBox->setFocus(Qt::MouseFocusReason);
        return true;
    }
    if (type == QEvent::FocusIn) {
        FindBox->setFocus(static_cast<QFocusEvent*>(event)->reason());
        return true;
    }
    // Wheel, paint and the scroll bar's own events pass: reading and scrolling still work.
    return false;
}

void Lorvane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize outer = frameGeometry().size();
    const int width = Twips(outer.width());
    const int height = Twips(outer.height());

    // Each step stands alone: when the window is made too small for one control, the others
    // still follow.
    const int resultsWidth = width - kResultsLeft - 435;
    if (resultsWidth >= 0) HelpResults->resize(Px(resultsWidth), HelpResults->height());
    const int resultsHeight = height - kResultsTop - 660;
    if (resultsHeight >= 0) HelpResults->resize(HelpResults->width(), Px(resultsHeight));
    // Measured from the results pane's top, which keeps the two bottoms level.
    const int topicsHeight = height - kResultsTop - 990;
    if (topicsHeight >= 0) HelpTopics->resize(HelpTopics->width(), Px(topicsHeight));
}

bool Lorvane::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    frameFit_.Seen(*this, *event);
    return handled;
}

void Lorvane::FitOuterSize(QSize frame) {
    resize(QSize(Px(kFormWidth), Px(kFormHeight)) - frame);
    CentreOnScreen();
}

void Lorvane::CentreOnScreen() {
    tarnwick::CentreOnScreen(*this, frameGeometry().size());
}

QString CommandLineTopic(int argc, const char* const* argv) {
    QStringList words;
    for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
    return words.join(QLatin1Char(' '));
}
