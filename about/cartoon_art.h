#pragma once
// The cartoon's pictures, drawn here in a small plain style that reads at icon size: frames
// of 32 x 32 pixels, the logo, the version number, the rope with its hook and the two arms.

#include <QImage>

#include "cartoon.h"

namespace tarnwick::skelder {

// The picture at its own size in logical pixels, rendered for the device pixel ratio; a null
// image for Art::Empty or a frame the array does not have.
QImage ArtImage(Picture picture, qreal devicePixelRatio = 1);

// How many frames an array holds (1 for a single picture, 0 for Art::Empty).
int FrameCount(Art art);

}  // namespace tarnwick::skelder
