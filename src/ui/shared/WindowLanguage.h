// The language the windows speak: Japanese for a Japanese desktop and where
// the desktop names no language (C, POSIX), English for every other. The
// window's own texts and Qt's (the standard dialogs, the message box buttons,
// the prompt before replacing a file) follow the same choice.
#pragma once

#include <QLocale>
#include <QStringList>
#include <QTranslator>

namespace tavistry {

enum class WindowLanguage { Japanese, English };

// The language for a desktop whose languages, most wanted first, are
// uiLanguages as QLocale::uiLanguages gives them ("ja-JP", "en-US", "C").
// Only the first counts: the windows speak no third language.
WindowLanguage ChooseWindowLanguage(const QStringList& uiLanguages);

// The desktop's choice as Qt reports it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
WindowLanguage DesktopWindowLanguage();

// The window's texts and Qt's own in language, installed into the running
// application for as long as this lives; construct it before any window is
// built. Qt's own texts in a language its translations lack stay English.
class WindowTranslations {
 public:
  explicit WindowTranslations(WindowLanguage language);
  ~WindowTranslations();
  WindowTranslations(const WindowTranslations&) = delete;
  WindowTranslations& operator=(const WindowTranslations&) = delete;

  // Whether Qt's translations for the language were found and installed.
  bool hasQtTexts() const noexcept { return qtInstalled_; }

 private:
  QTranslator window_;
  QTranslator qt_;
  bool windowInstalled_ = false;
  bool qtInstalled_ = false;
};

}  // namespace tavistry
