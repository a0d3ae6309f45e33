#pragma once
// The list of every message, one line each. It holds one selection at most, and once a line
// is selected the user can move the selection but never empty it: a window whose fields show
// a message while nothing is selected would store that message again as a new one.

#include <QListWidget>

namespace tarnwick::editor {

class MessageList : public QListWidget {
    Q_OBJECT

  public:
    explicit MessageList(QWidget* parent = nullptr);

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
};

}  // namespace tarnwick::editor
