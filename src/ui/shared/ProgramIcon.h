// The program icon: a green hill under a blue sky, at 32 x 32 and 16 x 16.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace tavistry {

// The landscape painted at side x side pixels.
QPixmap ProgramIconPixmap(int side);

// The icon of the application and its main window, holding both sizes.
QIcon ProgramIcon();

}  // namespace tavistry
