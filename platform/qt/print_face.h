#pragma once
// The screen or printer face for a font a printout asks for, without the printer itself: the
// printing program's form shows it before any printing starts.

#include <QFont>

#include "printer_device.h"

namespace tarnwick {

// Faces the printout may ask for that are seldom installed, with the free faces of the same
// widths that stand in for them.
QFont PrintFace(const DeviceFont& font);

}  // namespace tarnwick
