#include "classic_fonts.h"

#include <QFont>
#include <QStringList>

namespace tarnwick {

void UseClassicFontSubstitutes() {
    // fontconfig already maps "Times New Roman" to Liberation Serif when fonts-liberation2 is
    // installed; saying it here too keeps the mapping on desktops configured otherwise.
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("MS Serif", {"Liberation Serif", "DejaVu Serif"});
}

}  // namespace tarnwick
