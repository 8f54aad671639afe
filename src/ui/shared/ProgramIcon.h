// The program icon: two pictures of a green hill under a blue sky, stacked on
// a white sheet as the program stacks photographs, drawn for each size.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <vector>

namespace tavistry {

// The sides the icon is drawn at: the hicolor theme's, from the smallest menu
// icon to the largest launcher tile (TAVISTRY_ICON_SIDES of the build).
std::vector<int> ProgramIconSides();

// The icon drawn at side x side pixels, its sheet and pictures laid on whole
// pixels so that small sizes stay sharp.
QPixmap ProgramIconPixmap(int side);

// The icon of the application and its windows, holding every size of
// ProgramIconSides.
QIcon ProgramIcon();

}  // namespace tavistry
