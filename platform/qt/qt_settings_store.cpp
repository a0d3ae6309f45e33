#include "qt_settings_store.h"

#include <QSettings>

namespace tarnwick {
namespace {

QString PathOf(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Tarnwick"),
                                            QStringLiteral("Tarnwick"))) {}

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
    settings_->setValue(PathOf(section, key), QString::fromStdString(text));
    settings_->sync();
}

std::string QtSettingsStore::FileName() const {
    return settings_->fileName().toStdString();
}

}  // namespace tarnwick
