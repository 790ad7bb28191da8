#pragma once
// The program's own icon, drawn from the SVG in the resources
// (ui/resources/glimmora.svg): the window icon of every window and the
// picture of the About window.

#include <QIcon>

class QApplication;

namespace glimmora {

// The icon at the usual sizes from 16 to 256 pixels; empty only when the
// resource cannot be drawn.
QIcon programIcon();

// Makes the program icon the icon of every window of the application.
void applyProgramIcon(QApplication& application);

}  // namespace glimmora
