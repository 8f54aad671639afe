// Enter and Return press the push button that has the keyboard focus, in any
// window, as desktop users expect; Qt lets only default buttons take them.
#pragma once

class QWidget;

namespace tavistry {

// Makes Enter and Return (also on the keypad) click whichever of window's push
// buttons has the focus, as Space does. The buttons stay non-default: Enter
// elsewhere in the window presses nothing. Call once the buttons exist.
void LetEnterClickFocusedButtons(QWidget& window);

}  // namespace tavistry
