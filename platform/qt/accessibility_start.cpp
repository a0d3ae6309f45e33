#include "accessibility_start.h"

#include <QAccessible>
#include <QByteArray>
#include <QFileInfo>
#include <QStandardPaths>

namespace tarnwick {

namespace {

constexpr const char* kBusVariable = "DBUS_SESSION_BUS_ADDRESS";

// The places the bus library looks, in its order: the address named, the login session's bus
// in the runtime folder, and a bus started for the display by its launcher, taken from the
// folder the library was built for and then along PATH.
bool SessionBusReachable() {
    if (!qEnvironmentVariableIsEmpty(kBusVariable)) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"))) return true;
    const QString launcher = QStringLiteral("dbus-launch");
    if (QFileInfo(QStringLiteral("/usr/bin/") + launcher).isExecutable()) return true;
    return !QStandardPaths::findExecutable(launcher).isEmpty();
}

}  // namespace

void StartAccessibility() {
    if (SessionBusReachable()) {
        QAccessible::isActive();
        return;
    }
    // An address no bus answers at, for as long as the link is made; whatever else in the
    // program looks for a bus later finds the environment as it was.
    qputenv(kBusVariable, QByteArrayLiteral("disabled:"));
    QAccessible::isActive();
    qunsetenv(kBusVariable);
}

}  // namespace tarnwick
