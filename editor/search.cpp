#include "search.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

#include "catalogue.h"
#include "editor_text.h"

namespace tarnwick::editor {

namespace {

using catalogue::kNoMoreInstances;

// Upper case letter by letter, so that every character keeps its place: a whole-text upper
// case turns "ß" into "SS" and would shift every position after it.
QString UpperInPlace(const QString& text) {
    QString upper = text;
    for (QChar& c : upper) c = c.toUpper();
    return upper;
}

// The 1-based position of what in text at or after position start, 0 when it is not there.
int Find(const QString& text, const QString& what, int start) {
    if (start < 1 || start > text.size()) return 0;
    return static_cast<int>(text.indexOf(what, start - 1)) + 1;
}

// The text a field shows, which may be edited since it was stored.
QString Shown(const QWidget* field) {
    if (auto* line = qobject_cast<const QLineEdit*>(field)) return line->text();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(field)) return text->toPlainText();
    return {};
}

// Where the hit at position (1-based) of searched lies in shown: the same instance of what,
// counted as the search steps through a text, or 0 when shown holds fewer.
int SamePlaceIn(const QString& shown, const QString& searched, const QString& what, int position) {
    if (shown == searched) return position;
    int instance = 0;
    for (int p = Find(searched, what, 1); p != 0 && p < position; p = Find(searched, what, p + 1))
        ++instance;
    int p = Find(shown, what, 1);
    for (; p != 0 && instance > 0; --instance) p = Find(shown, what, p + 1);
    return p;
}

void ApplySelection(QWidget* field, int start, int length) {
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setSelection(start, length);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
        QTextCursor cursor = text->textCursor();
        const int end = text->document()->characterCount() - 1;
        cursor.setPosition(std::min(start, end));
        cursor.setPosition(std::min(start + length, end), QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
    }
}

// Selects the characters again once the field really has the focus. A field given the focus
// while its window is still behind the search's boxes receives it only when the window comes
// back, and a date or time field then selects the whole of itself.
class SelectOnFocus : public QObject {
  public:
    SelectOnFocus(QWidget* field, int start, int length)
        : QObject(field), start_(start), length_(length) {
        field->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            QPointer<QWidget> field = static_cast<QWidget*>(watched);
            const int start = start_;
            const int length = length_;
            // After the field's own handling of the focus.
            QTimer::singleShot(0, field, [field, start, length] {
                if (field) ApplySelection(field, start, length);
            });
            deleteLater();
        }
        return false;
    }

  private:
    int start_;
    int length_;
};

}  // namespace

MessageSearch::MessageSearch(Dialogs& dialogs, const MessageDatabase& database,
                             SelectMessage select)
    : dialogs_(dialogs), db_(database), select_(std::move(select)) {}

MessageSearch::~MessageSearch() {
    delete pendingSelection_;
}

void MessageSearch::NewSearch(int kind, const QString& caption) {
    delete pendingSelection_;
    if (kind < 1 || kind > 4) return;
    SearchState& s = state_;
    s.StartPosition = 1;
    s.NextMessage = 1;
    s.SearchKind = static_cast<std::int16_t>(kind);
    const std::string prompt = "Search for what " + caption.toLower().toStdString();
    s.SearchText =
        UpperInPlace(QString::fromStdString(dialogs_.InputBox(prompt, kSuiteTitle))).toStdString();
    Run();
}

void MessageSearch::FindAgain() {
    delete pendingSelection_;
    Run();
}

void MessageSearch::Run() {
    SearchState& s = state_;
    if (s.SearchText.empty()) return;
    const QString what = QString::fromStdString(s.SearchText);

    for (int i = s.NextMessage; i <= db_.MessageCount; ++i) {
        s.NextMessage = i;
        const MessageRecord& message = db_.Messages(i);
        auto field = [](const std::string& text, bool upper) {
            const QString q = QString::fromStdString(text);
            return upper ? UpperInPlace(q) : q;
        };
        switch (s.SearchKind) {
            case 1:
            case 2: {
                const bool inBody = s.SearchKind == 1;
                // A line break is stored as two characters and is one in the field, whose
                // places the selection counts in.
                const QString stored =
                    field(inBody ? FieldBody(message.Body) : message.ToWhom, true);
                if (const int p = Find(stored, what, s.StartPosition)) {
                    s.StartPosition = static_cast<std::int16_t>(p + 1);
                    ShowHit(i, inBody ? SearchField::Body : SearchField::ToWhom, stored, p);
                    return;
                }
                break;
            }
            case 3: {
                const QString start = field(message.StartDate, false);
                if (const int p = Find(start, what, s.StartPosition)) {
                    s.StartPosition = static_cast<std::int16_t>(p + 1);
                    ShowHit(i, SearchField::StartDate, start, p);
                    return;
                }
                s.StartPosition = 1;
                const QString end = field(message.EndDate, false);
                const int p = Find(end, what, 1);
                if (p && message.Checkmarks[2] == 0) {
                    ShowHit(i, SearchField::EndDate, end, p);
                    // An end field gives one hit a pass: the next search starts on the next
                    // message.
                    s.StartPosition = 1;
                    s.NextMessage = i + 1;
                    return;
                }
                break;
            }
            case 4: {
                const QString start = field(message.StartTime, true);
                const int p = Find(start, what, s.StartPosition);
                if (p && message.Checkmarks[5] == 1) {
                    s.StartPosition = static_cast<std::int16_t>(p + 1);
                    ShowHit(i, SearchField::StartTime, start, p);
                    return;
                }
                s.StartPosition = 1;
                const QString end = field(message.EndTime, true);
                const int q = Find(end, what, 1);
                if (q && message.Checkmarks[5] != 0 && message.Checkmarks[3] == 0) {
                    ShowHit(i, SearchField::EndTime, end, q);
                    s.StartPosition = 1;
                    s.NextMessage = i + 1;
                    return;
                }
                break;
            }
            default:
                return;
        }
        s.StartPosition = 1;
    }
    ShowCatalogMessage(dialogs_, kNoMoreInstances, s.SearchText);
    // The next Find Again starts from the first message again.
    s.NextMessage = 1;
}

void MessageSearch::ShowHit(int recnum, SearchField shown, const QString& searched, int position) {
    QWidget* field = select_(recnum, shown);
    const QString what = QString::fromStdString(state_.SearchText);
    // A message already selected keeps its edits in the fields, and the characters found in
    // the stored text may stand elsewhere there, or no longer at all.
    const int shownAt = SamePlaceIn(UpperInPlace(Shown(field)), searched, what, position);
    // Where the field holds no such instance, nothing is selected.
    const int start = shownAt == 0 ? 0 : shownAt - 1;
    const int length = shownAt == 0 ? 0 : static_cast<int>(what.size());
    field->setFocus(Qt::OtherFocusReason);
    ApplySelection(field, start, length);
    if (!field->hasFocus()) pendingSelection_ = new SelectOnFocus(field, start, length);
}

}  // namespace tarnwick::editor
