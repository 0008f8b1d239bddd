/*
 * Decodes the message bytes as a BMP into ARGB pixels and shows them in a label inside a scroll
 * area that does not resize its widget, so the picture keeps its pixel size and scrolls. ToQImage
 * is also used by the image-list viewer.
 */
#include "plugins/viewers/BitmapForm.h"

#include <QImage>
#include <QPixmap>

#include "plugins/decode/BmpDecoder.h"

QImage ToQImage(const ostro::viewers::TZRKPixels& pixels) {
  if (pixels.Empty()) return {};
  // This QImage only wraps the pixel buffer, with a stride of Width * 4 bytes, so copy() is needed
  // before pixels goes away.
  QImage img(reinterpret_cast<const uchar*>(pixels.Argb.data()), pixels.Width, pixels.Height,
             pixels.Width * 4, QImage::Format_ARGB32);
  return img.copy();
}

TBitmapForm::TBitmapForm(QWidget* parent) : TZRKViewerForm(parent) {
  FScroll = new QScrollArea(this);
  FScroll->setFrameShape(QFrame::NoFrame);
  FScroll->setBackgroundRole(QPalette::Dark);
  FPicture = new QLabel;
  FPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FScroll->setWidget(FPicture);
  FScroll->setWidgetResizable(false);
  Content()->addWidget(FScroll);
}

QSize TBitmapForm::PictureSize() const {
  return FPicture->pixmap().size();
}

void TBitmapForm::ShowMessage(const TZRKLogMessage& message) {
  ostro::viewers::TZRKPixels pixels;
  const auto r =
      ostro::viewers::DecodeBmp(message.Storage().Data(), message.Storage().Length(), pixels);
  // Throwing before the label is touched leaves the previous picture in place.
  if (!r.Ok) throw EZRKViewerError(r.Error);
  FPicture->setPixmap(QPixmap::fromImage(ToQImage(pixels)));
  FPicture->resize(pixels.Width, pixels.Height);
}
