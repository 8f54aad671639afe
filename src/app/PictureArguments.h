// The pictures named on the desktop program's command line, as a desktop's
// "Open with" passes them.
#pragma once

#include <QStringList>

namespace tavistry {

// The first at most count names after the program's own name in arguments
// (Qt's options already taken out), each made absolute against the current
// folder, so they mean the same files to a running instance elsewhere. Names
// are not checked: one that cannot be loaded leaves its slot empty.
QStringList PictureArguments(const QStringList& arguments, int count);

}  // namespace tavistry
