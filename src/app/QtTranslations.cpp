// Qt 6 ships its widgets' texts as the "qtbase" catalogue.
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace tavistry {

QTranslator* InstallQtTranslations(QCoreApplication& application, const QLocale& locale) {
  // The application parents it, yet until release the unique_ptr deletes it when loading fails.
  auto translator = std::make_unique<QTranslator>(&application);
  // Tries names such as qtbase_de.qm for each of locale's languages in Qt's translation folder.
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  QCoreApplication::installTranslator(translator.get());
  // Release leaves ownership to the parent application alone.
  return translator.release();
}

}  // namespace tavistry
