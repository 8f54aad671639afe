// The small pictures on the window's push buttons, painted in code at 18 x 18
// pixels, each with a normal and a greyed disabled form.
#pragma once

#include <QIcon>
#include <QPixmap>

class QAbstractButton;

namespace tavistry {

// Side of a button glyph in pixels.
inline constexpr int kGlyphSide = 18;

enum class Glyph {
  OpenFolder,     // open buttons
  Eraser,         // clear buttons
  PageMagnifier,  // the confirm button: a page under a magnifying glass
  ExitDoor,       // the close button: an open door with an arrow
  HelpBook,       // the help button: a book with a question mark
  FloppyDisk,     // the preview's save button: a blue floppy disk
  NoEntry,        // the preview's close button: a red no-entry sign
};

// The glyph as drawn on an enabled button, transparent around the subject.
QPixmap GlyphPixmap(Glyph glyph);

// The same subject greyed out, for a disabled button.
QPixmap DisabledGlyphPixmap(Glyph glyph);

// An icon holding both forms, for QAbstractButton::setIcon.
QIcon GlyphIcon(Glyph glyph);

// Puts glyph on button at its design size, both forms, never scaled.
void SetButtonGlyph(QAbstractButton& button, Glyph glyph);

}  // namespace tavistry
