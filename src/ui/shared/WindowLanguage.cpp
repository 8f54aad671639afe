// The window's texts are compiled from the translation sources in
// src/ui/translations into the program's resources; Qt 6 ships its widgets'
// texts as the "qtbase" catalogue in its translations folder.
#include "ui/shared/WindowLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tavistry {
namespace {

// The resource folder the build puts the compiled window texts in.
constexpr char kWindowTextsFolder[] = ":/translations";

QString LanguageCode(WindowLanguage language) {
  return language == WindowLanguage::Japanese ? QStringLiteral("ja") : QStringLiteral("en");
}

}  // namespace

WindowLanguage ChooseWindowLanguage(const QStringList& uiLanguages) {
  if (uiLanguages.isEmpty())
    return WindowLanguage::Japanese;
  const QString& first = uiLanguages.front();
  // "C" and "POSIX" name no language: the windows keep their own.
  if (first.isEmpty() || first == QLatin1String("C") || first == QLatin1String("POSIX"))
    return WindowLanguage::Japanese;
  if (first == QLatin1String("ja") || first.startsWith(QLatin1String("ja-")) ||
      first.startsWith(QLatin1String("ja_"))) {
    return WindowLanguage::Japanese;
  }
  return WindowLanguage::English;
}

WindowLanguage DesktopWindowLanguage() {
  return ChooseWindowLanguage(QLocale::system().uiLanguages());
}

WindowTranslations::WindowTranslations(WindowLanguage language) {
  const QString code = LanguageCode(language);
  if (window_.load(QStringLiteral("tavistry_") + code, QString::fromLatin1(kWindowTextsFolder)))
    windowInstalled_ = QCoreApplication::installTranslator(&window_);
  if (qt_.load(QStringLiteral("qtbase_") + code,
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    qtInstalled_ = QCoreApplication::installTranslator(&qt_);
  }
}

WindowTranslations::~WindowTranslations() {
  if (qtInstalled_)
    QCoreApplication::removeTranslator(&qt_);
  if (windowInstalled_)
    QCoreApplication::removeTranslator(&window_);
}

}  // namespace tavistry
