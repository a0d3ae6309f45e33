#include "image_plugins_ahead.h"

#include <QBuffer>
#include <QImageReader>

namespace tarnwick {

std::jthread LoadImagePluginsAhead() {
    return std::jthread([] {
        // Asked for a PNG picture by its format, the reader loads and asks every plugin exactly
        // as it does for a picture named by its file; there is none to read here.
        QBuffer nothing;
        nothing.open(QIODevice::ReadOnly);
        QImageReader reader(&nothing, "png");
        (void)reader.canRead();
    });
}

}  // namespace tarnwick
