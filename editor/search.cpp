#include "search.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

#include <optional>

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

QString AsStored(const std::string& text) {
    return QString::fromStdString(text);
}

QString Upper(const std::string& text) {
    return UpperInPlace(AsStored(text));
}

// A field a search looks through: its text as the search compares it, and whether the
// message's options let a hit there count.
struct Searched {
    SearchField field;
    QString text;
    bool counts;
};

// A date or time search looks through the range's end field after its start field.
struct SearchedFields {
    Searched first;
    std::optional<Searched> end;
};

// What a search of kind (1 text, 2 name, 3 date, 4 time) looks through in message; nothing
// for any other kind.
std::optional<SearchedFields> FieldsFor(int kind, const MessageRecord& message) {
    const auto& marks = message.Checkmarks;
    switch (kind) {
        case 1:
            // A line break is stored as two characters and is one in the field, whose places
            // the selection counts in.
            return SearchedFields{{SearchField::Body, Upper(FieldBody(message.Body)), true}, {}};
        case 2:
            return SearchedFields{{SearchField::ToWhom, Upper(message.ToWhom), true}, {}};
        case 3:
            return SearchedFields{
                {SearchField::StartDate, AsStored(message.StartDate), true},
                Searched{SearchField::EndDate, AsStored(message.EndDate), marks[2] == 0}};
        case 4:
            return SearchedFields{{SearchField::StartTime, Upper(message.StartTime), marks[5] == 1},
                                  Searched{SearchField::EndTime, Upper(message.EndTime),
                                           marks[5] != 0 && marks[3] == 0}};
        default:
            return std::nullopt;
    }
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
        const std::optional<SearchedFields> fields = FieldsFor(s.SearchKind, db_.Messages(i));
        if (!fields) return;
        const Searched& first = fields->first;
        if (const int p = Find(first.text, what, s.StartPosition); p && first.counts) {
            s.StartPosition = static_cast<std::int16_t>(p + 1);
            ShowHit(i, first.field, first.text, p);
            return;
        }
        s.StartPosition = 1;
        if (const std::optional<Searched>& end = fields->end) {
            if (const int p = Find(end->text, what, 1); p && end->counts) {
                ShowHit(i, end->field, end->text, p);
                // An end field gives one hit a pass: the next search starts on the next
                // message.
                s.NextMessage = i + 1;
                return;
            }
        }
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
