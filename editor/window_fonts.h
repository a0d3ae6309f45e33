#pragma once
// The editor's fonts by the names its windows were drawn with. Where those faces are not
// installed the metric-compatible free ones stand in, so that captions keep their width.

#include <QFont>

namespace tarnwick::editor {

QFont SerifFont(qreal points, bool bold);      // "Times New Roman"
QFont CaptionFont(qreal points, bool bold);    // "MS Serif": check boxes, options, frames
QFont SansSerifFont(qreal points, bool bold);  // "MS Sans Serif": buttons, the progress text

}  // namespace tarnwick::editor
