// Qt's own texts (the standard file dialogs, message box buttons, the prompt
// before replacing a file) in the user's language, from the translations
// that Debian ships with Qt.
#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace tavistry {

// Loads Qt's translation for the first of locale's languages that Qt's
// translation folder has, and installs it into application, which owns it.
// Returns the translator, or null when there is none (Qt's texts then stay
// English). Call before any window is built.
QTranslator* InstallQtTranslations(QCoreApplication& application,
                                   const QLocale& locale = QLocale::system());

}  // namespace tavistry
