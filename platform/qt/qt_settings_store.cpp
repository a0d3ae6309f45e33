#include "qt_settings_store.h"

#include <QSettings>

#include "catalogue.h"

namespace tarnwick {
namespace {

QString PathOf(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

std::unique_ptr<QSettings> OpenSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Tarnwick"), QStringLiteral("Tarnwick"));
}

}  // namespace

QtSettingsStore::QtSettingsStore(Dialogs* boxes) : settings_(OpenSettings()), boxes_(boxes) {}

QtSettingsStore::~QtSettingsStore() = default;

std::optional<std::string> QtSettingsStore::Value(const std::string& section,
                                                  const std::string& key) const {
    // Another program may have written since our last look.
    settings_->sync();
    const QVariant value = settings_->value(PathOf(section, key));
    if (!value.isValid()) return std::nullopt;
    return value.toString().toStdString();
}

void QtSettingsStore::SetValue(const std::string& section, const std::string& key,
                               const std::string& text) {
    const QString path = PathOf(section, key);
    const QString value = QString::fromStdString(text);
    // A write that restates what the file holds loses nothing when the disk refuses it: the
    // tray restates its start-up choice at every start, and a full disk must not make that
    // a lost choice.
    settings_->sync();
    const QVariant before = settings_->value(path);
    const bool changes = !before.isValid() || before.toString() != value;

    // A QSettings keeps the first trouble it ever met, from a read as much as from a write,
    // so a fresh one answers for this write alone. Objects on one file in one process share
    // what they hold: the value is ours at once, and stays ours when the disk refuses it,
    // each later write trying the disk again with it.
    const std::unique_ptr<QSettings> writer = OpenSettings();
    writer->setValue(path, value);
    writer->sync();
    if (writer->status() == QSettings::AccessError && changes) TellNotSaved();
}

std::string QtSettingsStore::FileName() const {
    return settings_->fileName().toStdString();
}

void QtSettingsStore::TellNotSaved() {
    // Once a run: every later choice meets the same disk, and a box each would flood.
    if (!boxes_ || told_) return;
    told_ = true;
    boxes_->MessageBox("The settings file \"" + FileName() +
                           "\" could not be written (the disk may be full, or the file "
                           "read-only), so the choice could not be saved: it holds only in "
                           "this program, until the program ends.",
                       box::Exclamation | box::Ok, kSuiteTitle);
}

}  // namespace tarnwick
