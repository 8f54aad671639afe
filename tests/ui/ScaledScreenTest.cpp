// The windows on a screen scaled by two (QT_SCALE_FACTOR=2 on 1280 x 1024, as
// this program is run): pictures are shown one pixel per device pixel, the
// thumbnails are made for the device pixels of their box, and both windows
// stay on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <vector>

#include "../QtTestPrinters.h"
#include "ModalAnswer.h"
#include "UiFixtures.h"
#include "imaging/jpeg/JpegPreview.h"
#include "sheet/SlotPicture.h"
#include "ui/dialogs/PicturePreview.h"
#include "ui/mainwindow/MainFrm.h"
#include "ui/previewwindow/ShowForm.h"
#include "ui/shared/BitmapImage.h"

namespace tavistry {
namespace {

using test::JpegOfSize;
using test::PictureFiles;

constexpr qreal kScale = 2.0;

QImage Rgb(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

// What a widget puts on the screen, in device pixels.
QImage OnScreen(QWidget& widget) {
  return Rgb(widget.grab().toImage());
}

QImage SlotThumbnail(const QString& path, int box) {
  return Rgb(ToOpaqueImage(LoadSlot(path.toStdString(), box, box).thumbnail));
}

TEST(ScaledScreen, TheScreenIsScaledByTwo) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), kScale);
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 640, 512));
}

TEST(ScaledScreen, PreviewShowsOneDecodedPixelPerDevicePixel) {
  const std::vector<std::uint8_t> jpeg = JpegOfSize(124, 78, 10);
  TShowFrm window;
  window.showJpeg(jpeg);
  window.show();

  auto* image = window.findChild<QLabel*>(QStringLiteral("Image1"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(window.pictureSize(), QSize(124, 78));
  EXPECT_EQ(image->size(), QSize(62, 39)) << "half as many device-independent pixels";
  EXPECT_EQ(image->pixmap().devicePixelRatio(), kScale);
  EXPECT_EQ(OnScreen(*image), Rgb(ToOpaqueImage(DecodeJpegPreview(jpeg))))
      << "the artefacts exactly as decoded, neither enlarged nor smoothed";
}

TEST(ScaledScreen, ThumbnailsAreMadeForTheDevicePixelsOfTheirBox) {
  PictureFiles files;
  const QString large = files.write("camera.jpg", 1600, 1200);
  const QString small = files.write("small.png", 100, 50);
  TQuillMain window;
  window.show();
  window.LoadSlotPicture(1, large);
  window.LoadSlotPicture(2, small);
  EXPECT_TRUE(window.WaitForSlotLoads());
  auto* image1 = window.findChild<QLabel*>(QStringLiteral("Image1"));
  auto* image2 = window.findChild<QLabel*>(QStringLiteral("Image2"));

  // The 117 x 117 box covers 234 x 234 device pixels.
  EXPECT_EQ(image1->pixmap().size(), QSize(234, 175));
  EXPECT_EQ(image1->pixmap().devicePixelRatio(), kScale);
  EXPECT_EQ(Rgb(image1->pixmap().toImage()), SlotThumbnail(large, 234));
  EXPECT_EQ(window.slotRecord(1).sourceWidth, 1600);
  // A picture that fits is shown as it is, pixel for pixel.
  EXPECT_EQ(image2->pixmap().size(), QSize(100, 50));
  EXPECT_EQ(image2->pixmap().devicePixelRatio(), kScale);
  EXPECT_EQ(Rgb(image2->pixmap().toImage()), SlotThumbnail(small, 234));

  PicturePreview preview;
  preview.showFile(large);
  ASSERT_TRUE(test::ProcessEventsUntil(
      [&] { return preview.showing() == PicturePreview::Showing::Picture; }));
  const auto* previewed = preview.findChild<QLabel*>(QStringLiteral("PreviewPicture"));
  EXPECT_EQ(previewed->pixmap().size(), QSize(320, 240));
  EXPECT_EQ(previewed->pixmap().devicePixelRatio(), kScale);
}

TEST(ScaledScreen, BothWindowsStayOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  TQuillMain main;
  TShowFrm preview;
  for (QWidget* window : std::initializer_list<QWidget*>{&main, &preview}) {
    SCOPED_TRACE(window->metaObject()->className());
    window->show();
    EXPECT_TRUE(area.contains(window->frameGeometry()))
        << "frame at " << window->frameGeometry().x() << ", " << window->frameGeometry().y()
        << " size " << window->frameGeometry().width() << " x " << window->frameGeometry().height();
  }
  EXPECT_EQ(main.size(), QSize(489, 436)) << "the main window keeps its designed size";
  EXPECT_EQ(preview.size(), QSize(598, 357));
}

}  // namespace
}  // namespace tavistry
