#include "message_list.h"

#include <QAbstractListModel>

namespace tarnwick::editor {

class MessageList::Lines : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : rows;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows || !source) return {};
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        return source(index.row());
    }

    void Reset(int count) {
        beginResetModel();
        rows = count;
        endResetModel();
    }

    void Insert(int line) {
        beginInsertRows(QModelIndex(), line, line);
        ++rows;
        endInsertRows();
    }

    void Remove(int line) {
        beginRemoveRows(QModelIndex(), line, line);
        --rows;
        endRemoveRows();
    }

    void Changed(int line) {
        const QModelIndex at = index(line);
        emit dataChanged(at, at);
    }

    int rows = 0;
    LineSource source;
};

MessageList::MessageList(QWidget* parent) : QListView(parent), lines_(new Lines(this)) {
    setModel(lines_);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MessageList::itemSelectionChanged);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each message shows on one line, cut at the right edge; a scroll bar across the bottom
    // would cover the lines of a list this short.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every line is one line of the same font, so the view need not measure each of up to
    // 32,767 lines to lay them out.
    setUniformItemSizes(true);
}

MessageList::~MessageList() = default;

void MessageList::SetLineSource(LineSource source) {
    lines_->source = std::move(source);
    viewport()->update();
}

int MessageList::count() const {
    return lines_->rows;
}

QString MessageList::LineText(int line) const {
    return lines_->data(lines_->index(line), Qt::DisplayRole).toString();
}

QRect MessageList::LineRect(int line) const {
    return visualRect(lines_->index(line));
}

void MessageList::setCurrentRow(int line) {
    selectionModel()->setCurrentIndex(lines_->index(line), QItemSelectionModel::ClearAndSelect);
}

int MessageList::SelectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

void MessageList::SetLines(int count) {
    const QSignalBlocker quiet(this);
    lines_->Reset(count);
    ClearSelection();
}

void MessageList::AppendLine() {
    const QSignalBlocker quiet(this);
    lines_->Insert(lines_->rows);
    ClearSelection();
}

void MessageList::LineChanged(int line) {
    const QSignalBlocker quiet(this);
    lines_->Changed(line);
    ClearSelection();
}

void MessageList::RemoveLine(int line) {
    const QSignalBlocker quiet(this);
    lines_->Remove(line);
    ClearSelection();
}

void MessageList::ClearSelection() {
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    selectionModel()->clearSelection();
}

QItemSelectionModel::SelectionFlags MessageList::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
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
