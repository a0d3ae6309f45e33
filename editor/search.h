#pragma once
// Finding text in the stored messages: in the message texts, the addressees, the dates or
// the times. A hit selects the message in the list, which loads it, and then the characters
// found inside the field that holds them.

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "dialogs.h"
#include "record_file.h"

class QObject;
class QWidget;

namespace tarnwick::editor {

// A search between its commands: where the next comparison starts, and what is looked for.
struct SearchState {
    std::int16_t StartPosition = 0;  // 1-based, in the current field of NextMessage
    std::string SearchText;          // upper case; empty when no search is going on
    int NextMessage = 0;             // one past a full database must fit
    std::int16_t SearchKind = 0;     // 1 message text, 2 name, 3 date, 4 time
};

// The fields a hit can lie in.
enum class SearchField { Body, ToWhom, StartDate, EndDate, StartTime, EndTime };

class MessageSearch {
  public:
    // Selects message recnum, as a click on its line does, and gives the control that shows
    // field.
    using SelectMessage = std::function<QWidget*(int recnum, SearchField field)>;

    MessageSearch(Dialogs& dialogs, const MessageDatabase& database, SelectMessage select);
    ~MessageSearch();
    MessageSearch(const MessageSearch&) = delete;
    MessageSearch& operator=(const MessageSearch&) = delete;

    // Asks for a text and searches messages of the kind (1 text, 2 name, 3 date, 4 time)
    // from the first; caption names the kind in the question.
    void NewSearch(int kind, const QString& caption);
    // Goes on from the last hit; nothing without a search going on.
    void FindAgain();
    const SearchState& State() const { return state_; }

  private:
    void Run();
    void ShowHit(int recnum, SearchField field, const QString& searched, int position);

    Dialogs& dialogs_;
    const MessageDatabase& db_;
    SelectMessage select_;
    SearchState state_;
    // The selection of a search hit waiting for its field to receive the focus.
    QPointer<QObject> pendingSelection_;
};

}  // namespace tarnwick::editor
