/*
 * Once this has succeeded, relative file names resolve beside the executable.
 */
#include "program_directory.h"

#include <QCoreApplication>
#include <QDir>

namespace tarnwick {

bool EnterProgramDirectory() {
    return QDir::setCurrent(QCoreApplication::applicationDirPath());
}

}  // namespace tarnwick
