// Qt's own texts follow the user's language: under a Japanese locale the file
// dialogs, message box buttons and the replace prompt are Japanese.
#include "app/QtTranslations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTranslator>

#include "../QtTestPrinters.h"

namespace tavistry {
namespace {

// Returns true at the first character in the kana block (0x3040 to 0x30FF) or the common kanji
// block (0x4E00 to 0x9FFF), so "キャンセル" passes on its first character and "Cancel" runs to the end
// and fails; a mostly English text with one Japanese word would still pass.
bool IsJapanese(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF))
      return true;  // kana or a common kanji
  }
  return false;
}

TEST(QtTranslations, JapaneseLocaleGivesJapaneseDialogs) {
  // The test takes ownership of the returned translator: the scope guard removes and deletes it,
  // so the later tests, which share the one QApplication of the run, see Qt's English texts again.
  QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance(),
                                                  QLocale(QLocale::Japanese, QLocale::Japan));
  ASSERT_NE(translator, nullptr) << "Qt's translations (qtbase_ja.qm) are missing";
  const auto uninstall = qScopeGuard([translator] {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  });

  // Without the native dialog the titles and labels come from Qt's own widget dialog, whose texts
  // the installed translator supplies.
  QFileDialog save;
  save.setOption(QFileDialog::DontUseNativeDialog);
  save.setAcceptMode(QFileDialog::AcceptSave);
  QFileDialog open;
  open.setOption(QFileDialog::DontUseNativeDialog);
  QMessageBox box(QMessageBox::Question, QString(), QString(),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
  const QString texts[] = {
      save.windowTitle(),  // "Save As"
      open.windowTitle(),  // "Open"
      open.labelText(QFileDialog::LookIn),
      open.labelText(QFileDialog::FileName),
      open.labelText(QFileDialog::FileType),
      open.labelText(QFileDialog::Reject),  // "Cancel"
      QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?"),
      box.button(QMessageBox::Yes)->text(),
      box.button(QMessageBox::No)->text(),
  };
  // Each text is checked on its own, so one that stays English fails the test and is printed.
  for (const QString& text : texts)
    EXPECT_TRUE(IsJapanese(text)) << text.toStdString();
}

TEST(QtTranslations, LanguageWithoutTranslationKeepsQtsTexts) {
  // No Qt translation exists for Zulu, so nothing is installed and the label keeps its English
  // text.
  EXPECT_EQ(InstallQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Zulu)), nullptr);
  QFileDialog open;
  open.setOption(QFileDialog::DontUseNativeDialog);
  EXPECT_EQ(open.labelText(QFileDialog::LookIn), QStringLiteral("Look in:"));
}

}  // namespace
}  // namespace tavistry
