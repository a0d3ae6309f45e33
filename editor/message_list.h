#pragma once
// The list of every message, one line each. It holds one selection at most, and once a line
// is selected the user can move the selection but never empty it: a window whose fields show
// a message while nothing is selected would store that message again as a new one.
//
// The lines are not copies: each is asked of its source when it is drawn or searched, so a
// full file's texts are held once, in the database, and only the lines in sight are made.
// The source must give the line of every row the list holds; the list is told of every row
// that comes, goes or changes.

#include <QListView>

#include <functional>

namespace tarnwick::editor {

class MessageList : public QListView {
    Q_OBJECT

  public:
    using LineSource = std::function<QString(int line)>;

    explicit MessageList(QWidget* parent = nullptr);
    ~MessageList() override;

    void SetLineSource(LineSource source);

    int count() const;
    // The line as shown, 0-based.
    QString LineText(int line) const;
    QRect LineRect(int line) const;

    // Selects the line and makes it current; -1 leaves nothing selected or current.
    void setCurrentRow(int line);
    // The selected line, -1 for none.
    int SelectedRow() const;

    // Each leaves nothing selected or current and runs no selection change; the caller
    // selects what it means to show next.
    void SetLines(int count);
    void AppendLine();
    void LineChanged(int line);
    void RemoveLine(int line);
    void clear() { SetLines(0); }

  signals:
    // Sent by the list itself, so that blocking the list's signals silences it.
    void itemSelectionChanged();

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

  private:
    void ClearSelection();

    class Lines;
    Lines* lines_;
};

}  // namespace tarnwick::editor
