#include "message_list.h"

namespace tarnwick::editor {

MessageList::MessageList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Each message shows on one line, cut at the right edge; a scroll bar across the bottom
    // would cover the lines of a list this short.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every line is one line of the same font, so the view need not measure each of up to
    // 32,767 lines to lay them out.
    setUniformItemSizes(true);
}

QItemSelectionModel::SelectionFlags MessageList::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Ctrl+click and Ctrl+Space on the selected line, and a click below the last line, would
    // take the selection away. Selecting from code goes past this and may clear it.
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        return QItemSelectionModel::NoUpdate;
    }
    if (!index.isValid() && (command & QItemSelectionModel::Clear)) {
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

}  // namespace tarnwick::editor
