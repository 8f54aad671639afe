// The windows in each language: which language a desktop gets, the translation
// sources (Japanese exactly the texts the windows have always had, English
// holding no Japanese), every failure worded by the window in both languages
// and by the command line, and the windows themselves under English.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QXmlStreamReader>
#include <map>
#include <optional>
#include <vector>

#include "../QtTestPrinters.h"
#include "ScriptedDialogProvider.h"
#include "cli/pictures/PictureMessages.h"
#include "files/FileWriteError.h"
#include "imaging/ImagingError.h"
#include "ui/dialogs/PictureFileDialog.h"
#include "ui/dialogs/PictureFileDialogs.h"
#include "ui/dialogs/PreviewTexts.h"
#include "ui/dialogs/SaveJpegData.h"
#include "ui/mainwindow/MainFrm.h"
#include "ui/previewwindow/LocalSizeCaption.h"
#include "ui/previewwindow/ShowForm.h"
#include "ui/shared/ErrorTexts.h"
#include "ui/shared/WindowLanguage.h"

namespace tavistry {
namespace {

using test::ScriptedDialogProvider;

// Kana, kanji, full-width forms, half-width katakana and the circled digits
// the Japanese buttons number their slots with.
bool HoldsJapanese(const QString& text) {
  // Each UTF-16 unit is checked on its own, so a character outside the Basic Multilingual Plane
  // never counts as Japanese here.
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // The four ranges are the Unicode blocks Enclosed Alphanumerics (circled digits such as ① at
    // U+2460), CJK Symbols and Punctuation with Hiragana and Katakana, CJK Unified Ideographs, and
    // Halfwidth and Fullwidth Forms (which also hold ﾊﾞｲﾄ and the full-width colon).
    if ((u >= 0x2460 && u <= 0x24FF) || (u >= 0x3000 && u <= 0x30FF) ||
        (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) {
      return true;
    }
  }
  return false;
}

// Every text a window shows: its title, its buttons' and labels' texts and
// the entries of its lists.
QStringList ShownTexts(const QWidget& window) {
  // findChildren searches recursively by default, so buttons and labels nested in layouts and
  // group boxes are collected too, not only direct children.
  QStringList texts{window.windowTitle()};
  for (const auto* button : window.findChildren<QAbstractButton*>())
    texts.append(button->text());
  for (const auto* label : window.findChildren<QLabel*>())
    texts.append(label->text());
  for (const auto* combo : window.findChildren<QComboBox*>()) {
    for (int i = 0; i < combo->count(); ++i)
      texts.append(combo->itemText(i));
  }
  // Empty texts, such as those of picture labels, are dropped so they cannot match or be compared
  // as shown text.
  texts.removeAll(QString());
  return texts;
}

// Only an explicitly non-Japanese first language gives English: the C and POSIX locales and an
// empty list fall back to Japanese, the texts the code holds.
TEST(WindowLanguage, JapaneseForJapaneseAndForNoLanguageEnglishForTheRest) {
  struct Case {
    QStringList uiLanguages;
    WindowLanguage language;
  };
  for (const Case& c : {
           // The C locale's own language list is checked as Qt reports it, beside the literal
           // names below.
           Case{QLocale::c().uiLanguages(), WindowLanguage::Japanese},
           Case{{QStringLiteral("C")}, WindowLanguage::Japanese},
           Case{{QStringLiteral("POSIX")}, WindowLanguage::Japanese},
           Case{{}, WindowLanguage::Japanese},
           Case{QLocale(QStringLiteral("ja_JP")).uiLanguages(), WindowLanguage::Japanese},
           Case{QLocale(QStringLiteral("en_US")).uiLanguages(), WindowLanguage::English},
           Case{QLocale(QStringLiteral("de_DE")).uiLanguages(), WindowLanguage::English},
           // LANGUAGE=de:ja: the first language counts.
           Case{{QStringLiteral("de-DE"), QStringLiteral("ja-JP")}, WindowLanguage::English},
       }) {
    // The languages are joined into the failure message so the failing case can be told apart.
    EXPECT_EQ(ChooseWindowLanguage(c.uiLanguages), c.language)
        << c.uiLanguages.join(',').toStdString();
  }
}

// Qt's own dialogs speak the window's language.
TEST(WindowLanguage, QtsOwnTextsFollowTheChoice) {
  {
    // The block scopes the Japanese translations, so the English checks below run with them gone.
    const WindowTranslations japanese(WindowLanguage::Japanese);
    // Asserted first: without Qt's catalogue every check below would fail for the same reason.
    ASSERT_TRUE(japanese.hasQtTexts()) << "Qt's translations (qtbase_ja.qm) are missing";
    QFileDialog save;
    // Qt's own widget dialog is forced, since a native dialog's texts are not Qt's and would not
    // follow the translation.
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    QFileDialog open;
    open.setOption(QFileDialog::DontUseNativeDialog);
    // The box exists only to read the texts Qt gives its standard Yes and No buttons.
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok);
    EXPECT_EQ(open.windowTitle(), QString::fromUtf8("開く"));
    // The overwrite question is never shown here; it is looked up directly in Qt's QFileDialog
    // context.
    for (const QString& text : {
             save.windowTitle(),
             open.labelText(QFileDialog::LookIn),
             open.labelText(QFileDialog::FileName),
             open.labelText(QFileDialog::FileType),
             open.labelText(QFileDialog::Reject),
             QCoreApplication::translate("QFileDialog",
                                         "%1 already exists.\nDo you want to replace it?"),
             box.button(QMessageBox::Yes)->text(),
             box.button(QMessageBox::No)->text(),
         }) {
      EXPECT_TRUE(HoldsJapanese(text)) << text.toStdString();
    }
  }
  // Built after the Japanese block has closed, so only the English translations are in force for
  // the rest of the test.
  const WindowTranslations english(WindowLanguage::English);
  QFileDialog open;
  open.setOption(QFileDialog::DontUseNativeDialog);
  EXPECT_EQ(open.windowTitle(), QStringLiteral("Open"));
  EXPECT_EQ(open.labelText(QFileDialog::LookIn), QStringLiteral("Look in:"));
}

// The messages of one translation source, source text to translation; a
// message without a finished translation maps to nothing.
std::map<QString, std::optional<QString>> Messages(const char* language) {
  // The macro is a string literal joined to the pattern; for "ja" the path ends in tavistry_ja.ts.
  QFile file(QStringLiteral(TAVISTRY_TRANSLATIONS_FOLDER "/tavistry_%1.ts")
                 .arg(QString::fromLatin1(language)));
  // EXPECT, not ASSERT, since gtest's ASSERT cannot be used in a function that returns a value; an
  // unreadable file then yields a small map that the caller's size check rejects.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  std::map<QString, std::optional<QString>> messages;
  QXmlStreamReader xml(&file);
  // Kept across iterations: each translation element is paired with the source element read most
  // recently before it.
  QString source;
  while (!xml.atEnd()) {
    // Only element starts matter; text, end elements and other tokens are skipped.
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    if (xml.name() == QLatin1String("source")) {
      source = xml.readElementText();
    } else if (xml.name() == QLatin1String("translation")) {
      // In a .ts file a finished translation carries no type attribute; any type, such as
      // unfinished, counts as not finished.
      const bool finished = xml.attributes().value(QLatin1String("type")).isEmpty();
      const QString translation = xml.readElementText();
      // Messages are keyed by source text alone, so one text appearing in several contexts
      // collapses into a single entry, the last one read winning.
      messages[source] = finished ? std::optional(translation) : std::nullopt;
    }
  }
  // A malformed file stops the loop early with an error rather than silently giving fewer
  // messages.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return messages;
}

// Taken together, the checks below require both sources to hold the same set of source texts.
TEST(WindowLanguage, JapaneseIsEveryTextAsItWasAndEnglishTranslatesEach) {
  const auto japanese = Messages("ja");
  const auto english = Messages("en");
  // The lower bound keeps an empty or truncated source from passing every loop below without
  // checking anything.
  ASSERT_GT(japanese.size(), 50u);
  for (const auto& [source, translation] : japanese) {
    // The code holds the Japanese texts; the Japanese translation keeps them.
    EXPECT_EQ(translation, source) << source.toStdString();
    // ASSERT stops at the first missing text rather than reporting every later one.
    ASSERT_TRUE(english.contains(source)) << source.toStdString();
  }
  // Same size plus every Japanese key present in English means the key sets are equal.
  EXPECT_EQ(english.size(), japanese.size());
  for (const auto& [source, translation] : english) {
    // Dereferencing below is only done after this assertion has proved a finished translation
    // exists.
    ASSERT_TRUE(translation.has_value()) << "no English for " << source.toStdString();
    EXPECT_FALSE(HoldsJapanese(*translation)) << translation->toStdString();
  }
}

// The helpers take and return faults by value, so cases can be built by nesting, as in
// WithCheck(WithFile(Fault(...), path), check).
ImagingFault Fault(ImagingFailure kind, PictureFormat format, std::string detail = {}) {
  return {kind, format, std::move(detail)};
}
// systemError defaults to 0 when a case only needs a file name.
ImagingFault WithFile(ImagingFault fault, std::string file, int systemError = 0) {
  fault.file = std::move(file);
  fault.systemError = systemError;
  return fault;
}
ImagingFault WithCheck(ImagingFault fault, FailedCheck check) {
  fault.check = check;
  return fault;
}
ImagingFault WithCode(ImagingFault fault, int code) {
  fault.libraryCode = code;
  return fault;
}

// One fault with its three expected wordings: the window's in Japanese and in English, and the
// command line's.
struct WordingCase {
  ImagingFault fault;
  const char* japanese;
  const char* english;
  const char* commandLine;
};

// Every kind of failure, and every format's own wording, as the window words
// it in each language and tavistry-sheet in English.
std::vector<WordingCase> WordingCases() {
  using F = ImagingFailure;
  using P = PictureFormat;
  // Several faults of one format can share a window text while the command line tells them apart;
  // the three BMP faults damaged header, out of memory and unsupported all read "Invalid bitmap
  // image" in the window. JPEG faults show only the library code, as in "JPEG error #42", and the
  // PNG texts are the same in both languages.
  return {
      {Fault(F::UnsupportedType, P::Unknown, "gif"), "拡張子 .gif の画像形式は処理できません",
       "Pictures of the type .gif cannot be handled",
       "unsupported picture type .gif (supported: .jpg .jpeg .png .bmp .webp .heic .heif .hif "
       ".avif)"},
      {WithFile(Fault(F::CannotRead, P::Unknown), "/tmp/a.jpg"), "ファイル /tmp/a.jpg は開けません",
       "The file /tmp/a.jpg cannot be opened", "cannot read: not a regular file"},
      {WithFile(Fault(F::FileChanged, P::Unknown, "it ends after 5 of 9 bytes"), "/tmp/a.png"),
       "ファイル /tmp/a.png は読み込みの途中で変わりました",
       "The file /tmp/a.png changed while it was being read",
       "the file changed while it was being read (it ends after 5 of 9 bytes)"},
      {Fault(F::FileChanged, P::Jpeg, "its header said 2 x 2, now 3 x 3"),
       "画像ファイルが読み込みの途中で変わりました",
       "The picture file changed while it was being read",
       "the file changed while it was being read (its header said 2 x 2, now 3 x 3)"},
      {WithCheck(WithFile(Fault(F::FileChanged, P::Unknown,
                                "read as 1 bytes, 1 x 1, now 2 "
                                "bytes, 1 x 1"),
                          "/tmp/b.bmp"),
                 FailedCheck::SizeSinceRecorded),
       "ファイル /tmp/b.bmp は大きさを読んだ後に変わりました",
       "The file /tmp/b.bmp changed after its size was read",
       "the file changed while it was being read (read as 1 bytes, 1 x 1, now 2 bytes, 1 x 1)"},
      {WithCode(Fault(F::EmptyFile, P::Jpeg), 42), "JPEG エラー #42", "JPEG error #42",
       "empty file"},
      {WithCode(Fault(F::DamagedHeader, P::Jpeg, "Bogus marker length"), 12), "JPEG エラー #12",
       "JPEG error #12", "damaged JPEG header (Bogus marker length)"},
      {WithCode(Fault(F::EncoderFailure, P::Jpeg, "Image too wide"), 40), "JPEG エラー #40",
       "JPEG error #40", "cannot encode the sheet as JPEG (Image too wide)"},
      {Fault(F::WrongFormat, P::Png), "PNG LoadStream: Not PNG Format",
       "PNG LoadStream: Not PNG Format",
       "not a PNG file (its first bytes match no picture type known here; the decoder is chosen "
       "by the extension)"},
      {WithCheck(Fault(F::DamagedHeader, P::Png, "two IHDR chunks"), FailedCheck::PngSecondHeader),
       "Read Header(PNG): appear two IHDR", "Read Header(PNG): appear two IHDR",
       "damaged PNG header (two IHDR chunks)"},
      {WithCheck(Fault(F::DamagedHeader, P::Png), FailedCheck::PngColourType),
       "Read Header(PNG): Error ColorType", "Read Header(PNG): Error ColorType",
       "damaged PNG header"},
      {WithCheck(Fault(F::DamagedHeader, P::Png), FailedCheck::PngCompression),
       "Read Header(PNG): not support Compression", "Read Header(PNG): not support Compression",
       "damaged PNG header"},
      {WithCheck(Fault(F::DamagedHeader, P::Png), FailedCheck::PngFilter),
       "Read Header(PNG): not supprt Filter", "Read Header(PNG): not supprt Filter",
       "damaged PNG header"},
      {WithCheck(Fault(F::DamagedHeader, P::Png), FailedCheck::PngInterlace),
       "Read Header(PNG): not interlace type", "Read Header(PNG): not interlace type",
       "damaged PNG header"},
      {WithCheck(Fault(F::DamagedHeader, P::Png), FailedCheck::PngGrayBitDepth),
       "Read Header(PNG): Error Bitdepth", "Read Header(PNG): Error Bitdepth",
       "damaged PNG header"},
      {WithCheck(Fault(F::DamagedHeader, P::Png), FailedCheck::PngGrayAlphaDepth),
       "Read Header(PNG): not Use AlphaChannel", "Read Header(PNG): not Use AlphaChannel",
       "damaged PNG header"},
      {WithCheck(Fault(F::DamagedHeader, P::Png), FailedCheck::PngBitDepth),
       "Read Header(PNG): Error BitDepth", "Read Header(PNG): Error BitDepth",
       "damaged PNG header"},
      {Fault(F::DataEndsEarly, P::Png), "Read Image (PNG): Read Error",
       "Read Image (PNG): Read Error", "PNG data ends before the picture does"},
      {Fault(F::EncoderFailure, P::Png, "Invalid IHDR data"), "PNG: Invalid IHDR data",
       "PNG: Invalid IHDR data", "cannot encode the sheet as PNG (Invalid IHDR data)"},
      {WithCheck(Fault(F::HeaderEndsEarly, P::Bmp), FailedCheck::ShortRead),
       "ストリームからの読み込みエラー", "Stream read error", "BMP data ends inside its header"},
      {Fault(F::DamagedHeader, P::Bmp, "3 planes"), "ビットマップイメージが不正です",
       "Invalid bitmap image", "damaged BMP header (3 planes)"},
      {Fault(F::OutOfMemory, P::Bmp), "ビットマップイメージが不正です", "Invalid bitmap image",
       "out of memory"},
      {Fault(F::Unsupported, P::Bmp, "compression 4"), "ビットマップイメージが不正です",
       "Invalid bitmap image", "unsupported kind of BMP file (compression 4)"},
      {Fault(F::NoPixels, P::Icon), "TIcon を TBitmap に代入することはできません",
       "Cannot assign a TIcon to a TBitmap",
       "an icon file has no pixels to draw (supported: .jpg .jpeg .png .bmp .webp .heic .heif "
       ".hif .avif)"},
      {Fault(F::NoPixels, P::Emf), "TMetafile を TBitmap に代入することはできません",
       "Cannot assign a TMetafile to a TBitmap",
       "an EMF file has no pixels to draw (supported: .jpg .jpeg .png .bmp .webp .heic .heif "
       ".hif .avif)"},
      {Fault(F::HeaderEndsEarly, P::Icon), "アイコンイメージが不正です", "Invalid icon image",
       "icon data ends inside its header"},
      {Fault(F::DamagedHeader, P::Wmf, "0 units per inch"), "メタファイルが不正です",
       "Invalid metafile", "damaged WMF header (0 units per inch)"},
      {Fault(F::EmptyFile, P::WebP), "WebP 形式のファイルではありません", "Not a WebP file",
       "empty file"},
      {Fault(F::Unsupported, P::WebP, "unsupported feature"),
       "この種類の WebP 画像には対応していません", "This kind of WebP picture is not supported",
       "unsupported kind of WebP file (unsupported feature)"},
      {Fault(F::OutOfMemory, P::WebP), "WebP 画像が大きすぎます", "The WebP picture is too large",
       "out of memory"},
      {Fault(F::DamagedData, P::WebP, "bitstream error"), "WebP 画像を読み込めません",
       "The WebP picture cannot be read", "damaged WebP data (bitstream error)"},
      {Fault(F::UnsupportedCodec, P::Heif, "HEVC"), "HEIF エラー: HEVC", "HEIF error: HEVC",
       "cannot decode this HEIF file: libheif has no HEVC decoder installed"},
      {Fault(F::NewerLayout, P::Avif, "brand mif3; libheif 1.15.1"),
       "AVIF エラー: brand mif3; libheif 1.15.1", "AVIF error: brand mif3; libheif 1.15.1",
       "cannot read this AVIF file with this libheif: its layout is newer (brand mif3; libheif "
       "1.15.1)"},
      {Fault(F::DamagedData, P::Avif, "Invalid input"), "AVIF エラー: Invalid input",
       "AVIF error: Invalid input", "damaged AVIF data (Invalid input)"},
      {Fault(F::WrongFormat, P::Unknown), "画像の種類を判別できません",
       "The picture's type cannot be told",
       "not a JPEG, PNG, BMP, WebP, HEIF or AVIF picture (its first bytes match no picture type "
       "known here)"},
      {Fault(F::OutOfMemory, P::Unknown), "メモリが不足しています。", "Out of memory.",
       "out of memory"},
      {Fault(F::Unspecified, P::Unknown, "stopped"), "stopped", "stopped", "stopped"},
  };
}

// Each case is worded four ways: with no translation installed, under Japanese, under English, and
// for the command line.
TEST(FailureWording, EveryFaultInEachLanguageAndOnTheCommandLine) {
  for (const WordingCase& c : WordingCases()) {
    // Failures are labelled by the case's English wording.
    SCOPED_TRACE(c.english);
    // With nothing installed the window's text is the Japanese held in the code.
    EXPECT_EQ(FailureText(c.fault), QString::fromUtf8(c.japanese)) << "no translation installed";
    {
      const WindowTranslations japanese(WindowLanguage::Japanese);
      EXPECT_EQ(FailureText(c.fault), QString::fromUtf8(c.japanese));
    }
    {
      const WindowTranslations english(WindowLanguage::English);
      EXPECT_EQ(FailureText(c.fault), QString::fromUtf8(c.english));
    }
    // The command-line reason is compared as a std::string and does not depend on any installed
    // translation.
    EXPECT_EQ(FailureReason(c.fault), c.commandLine);
  }
}

TEST(FailureWording, TheErrorBoxWordsAPictureFailureAndAFailedSave) {
  // A JPEG fault with library code 7, which the window words by that code alone.
  const ImagingError failure(WithCode(Fault(ImagingFailure::DamagedData, PictureFormat::Jpeg), 7));
  const FileWriteError readOnly(FileWriteFailure::ReadOnlyFile,
                                std::make_error_code(std::errc::permission_denied), "/tmp/s.jpg",
                                true);
  EXPECT_EQ(ErrorText(failure), QString::fromUtf8("JPEG エラー #7"));
  // The save failure joins the path and the reason into three lines: what failed, why, and that
  // the old content may be gone.
  EXPECT_EQ(SaveFailureText(QStringLiteral("/tmp/s.jpg"), SaveFailureReason(readOnly)),
            QString::fromUtf8("ファイル /tmp/s.jpg に保存できませんでした。\n"
                              "読み取り専用のファイルのため、上書きしませんでした。\n"
                              "元のファイルの内容は失われた可能性があります。"));
  // Stays in force to the end of the test, so every later text is the English one.
  const WindowTranslations english(WindowLanguage::English);
  EXPECT_EQ(ErrorText(failure), QStringLiteral("JPEG error #7"));
  // An out-of-memory exception gets its own wording rather than an imaging fault's.
  EXPECT_EQ(ErrorText(std::bad_alloc()), QStringLiteral("Out of memory."));
  EXPECT_EQ(SaveFailureText(QStringLiteral("/tmp/s.jpg"), SaveFailureReason(readOnly)),
            QStringLiteral("The file /tmp/s.jpg could not be saved.\n"
                           "The file is read-only; it was not overwritten.\n"
                           "The file's old content may have been lost."));
  // The missing-folder text is only required to hold no Japanese, not to match a wording.
  EXPECT_FALSE(HoldsJapanese(MissingFolderText(QStringLiteral("/tmp/none"))));
}

// The windows as built under English: no text of theirs holds Japanese, and
// the size caption reads as English does.
TEST(EnglishWindows, HoldNoJapanese) {
  // Made before any window, since the windows take their texts when they are built.
  const WindowTranslations english(WindowLanguage::English);
  // The scripted provider keeps the window from running real file dialogs.
  TQuillMain window(std::make_unique<ScriptedDialogProvider>());
  const QStringList mainTexts = ShownTexts(window);
  EXPECT_TRUE(mainTexts.contains(QStringLiteral("Open 1")));
  EXPECT_TRUE(mainTexts.contains(QStringLiteral("Quality (85)")));
  // Moving the slider makes the texts gathered below include those shown after a change, not only
  // the starting "Quality (85)".
  window.findChild<QSlider*>(QStringLiteral("TrackBar3"))->setValue(240);
  TShowFrm preview;
  // The caption is formatted for an explicit en_US locale, so the expected text does not depend on
  // the machine's locale.
  preview.setWindowTitle(LocalSizeCaption(12345, QLocale(QStringLiteral("en_US"))));
  EXPECT_EQ(preview.windowTitle(), QStringLiteral("File size: 13 KB (12345 bytes)"));
  PictureFileDialog open;
  SetUpPictureOpenDialog(open);
  PictureFileDialog save;
  SetUpPictureSaveDialog(save);
  EXPECT_EQ(open.windowTitle(), QStringLiteral("Open"));
  // The window's texts are gathered again here, after the slider change.
  QStringList texts =
      ShownTexts(window) + ShownTexts(preview) + ShownTexts(open) + ShownTexts(save);
  // Texts the preview pane shows only while loading or failing are not on any widget yet, so they
  // are fetched directly.
  texts +=
      {PreviewLoadingText(), PreviewCannotShowText(),
       PreviewFailureReason(ImagingError(Fault(ImagingFailure::EmptyFile, PictureFormat::Png))),
       PreviewFailureReason(std::bad_alloc())};
  for (const QString& text : texts)
    EXPECT_FALSE(HoldsJapanese(text)) << text.toStdString();
}

// Under Japanese the windows show what they show with no translation at all:
// the texts they have always had.
TEST(JapaneseWindows, ShowTheirOwnTexts) {
  // Builds everything afresh on each call, so the same texts can be gathered once untranslated and
  // once under Japanese.
  const auto texts = [] {
    TQuillMain window(std::make_unique<ScriptedDialogProvider>());
    TShowFrm preview;
    preview.setWindowTitle(LocalSizeCaption(12345, QLocale(QStringLiteral("ja_JP"))));
    PictureFileDialog open;
    SetUpPictureOpenDialog(open);
    QStringList shown = ShownTexts(window) + ShownTexts(preview);
    shown += PictureOpenFilters();
    shown += {PreviewLoadingText(), PreviewCannotShowText()};
    return shown;
  };
  // Gathered before any translation is installed: these are the texts held in the code.
  const QStringList untranslated = texts();
  EXPECT_TRUE(untranslated.contains(QString::fromUtf8("開く①")));
  // The Japanese caption uses a full-width colon and half-width katakana, both inside
  // HoldsJapanese's ranges.
  EXPECT_TRUE(untranslated.contains(QString::fromUtf8("ファイルサイズ ： 13KB (12345 ﾊﾞｲﾄ)")));
  const WindowTranslations japanese(WindowLanguage::Japanese);
  // The lists are compared in order, so the Japanese translation may change no shown text, nor its
  // position.
  EXPECT_EQ(texts(), untranslated);
}

}  // namespace
}  // namespace tavistry
