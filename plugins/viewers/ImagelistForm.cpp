/*
 * Decodes an image-list record and shows either the single image chosen in the spin box or all
 * images as a thumbnail sheet. Both go through ShowPicture, which keeps the unzoomed image in
 * FShown and displays it scaled by the zoom choice. ShowMessage fills FImages and FImageSize,
 * which ShowImage and ShowThumbnails read; each message resets them and starts on the thumbnail
 * sheet. A spin-box value of -1 means no single image is chosen.
 */
#include "plugins/viewers/ImagelistForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>

#include "plugins/decode/ImageListRecord.h"
#include "plugins/viewers/BitmapForm.h"

namespace {
class ButtonsOnlySpinBox : public QSpinBox {
 public:
  // With a read-only text field, the value changes only through the arrows and step keys, never by
  // typing.
  explicit ButtonsOnlySpinBox(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};
}  // namespace

TImagelistForm::TImagelistForm(QWidget* parent) : TZRKViewerForm(parent) {
  auto* group = new QGroupBox(tr("Information:"), this);
  auto* grid = new QGridLayout(group);
  grid->addWidget(new QLabel(tr("Image Count:"), group), 0, 0);
  FCount = new QLabel(QStringLiteral("0"), group);
  grid->addWidget(FCount, 0, 1);
  grid->addWidget(new QLabel(tr("View Image #:"), group), 1, 0);
  FIndex = new ButtonsOnlySpinBox(group);
  FIndex->setRange(-1, -1);
  FIndex->setValue(-1);
  FIndex->setEnabled(false);
  grid->addWidget(FIndex, 1, 1);
  FThumbnails = new QPushButton(tr("View Thumbnails"), group);
  grid->addWidget(FThumbnails, 1, 2);
  grid->addWidget(new QLabel(tr("Zoom:"), group), 1, 3);
  FZoom = new QComboBox(group);
  // Each zoom entry stores its factor as item data, which ShowPicture reads back.
  for (int z : {1, 2, 4, 8}) FZoom->addItem(QStringLiteral("%1x").arg(z), z);
  grid->addWidget(FZoom, 1, 4);
  grid->setColumnStretch(5, 1);
  auto* top = new QVBoxLayout();
  top->setContentsMargins(6, 6, 6, 6);
  top->addWidget(group);
  Content()->addLayout(top);

  FScroll = new QScrollArea(this);
  FScroll->setFrameShape(QFrame::NoFrame);
  FScroll->setBackgroundRole(QPalette::Dark);
  FPicture = new QLabel;
  FPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FScroll->setWidget(FPicture);
  Content()->addWidget(FScroll, 1);

  connect(FIndex, &QSpinBox::valueChanged, this, [this](int i) { ShowImage(i); });
  connect(FThumbnails, &QPushButton::clicked, this, [this] { ShowThumbnails(); });
  // A zoom change redraws the stored unzoomed picture.
  connect(FZoom, &QComboBox::currentIndexChanged, this, [this] { ShowPicture(FShown); });
}

void TImagelistForm::ShowMessage(const TZRKLogMessage& message) {
  // State is cleared before decoding, so a failure leaves no stale images or picture.
  FImages.clear();
  FImageSize = {};
  ShowPicture({});
  ostro::viewers::TZRKImageListData list;
  const bool ok =
      ostro::viewers::DecodeImageList(message.Storage().Data(), message.Storage().Length(), list);
  if (!ok) {
    FCount->setText(QStringLiteral("0"));
    FIndex->setRange(-1, -1);
    FIndex->setEnabled(false);
    // The count and spin box are reset before throwing, so the controls match the empty state.
    throw EZRKViewerError(list.Error);
  }
  FImageSize = QSize(list.Width, list.Height);
  for (const auto& img : list.Images) FImages.push_back(ToQImage(img));
  FCount->setText(QString::number(list.Count));
  // Only images whose bytes arrived can be chosen.
  const int last =
      static_cast<int>(std::min<size_t>(FImages.size(), static_cast<size_t>(list.Count))) - 1;
  {
    // Blocking valueChanged keeps this reset from calling ShowImage.
    const QSignalBlocker block(FIndex);
    FIndex->setRange(-1, std::max(last, -1));
    FIndex->setValue(-1);
  }
  FIndex->setEnabled(list.Count > 0 && last >= 0);
  FThumbnails->setEnabled(!FImages.empty());
  // Nothing is chosen yet: the images show as thumbnails until one is.
  ShowThumbnails();
  // A decode that succeeds can still carry an error text, which is shown after the pictures.
  if (!list.Error.empty()) ShowError(QString::fromStdString(list.Error));
}

void TImagelistForm::ShowImage(int index) {
  // An index out of range, including -1, shows nothing.
  if (index < 0 || index >= ImageCount()) return ShowPicture({});
  ShowPicture(FImages[static_cast<size_t>(index)]);
}

void TImagelistForm::ShowThumbnails() {
  const auto grid = ostro::viewers::ThumbnailGrid(ImageCount());
  if (grid.Columns == 0) return ShowPicture({});
  // The pixel count is worked out in 64 bits before allocating, because the int product can
  // overflow.
  if (int64_t{grid.Columns} * FImageSize.width() * grid.Rows * FImageSize.height() >
      ostro::viewers::kMaxPicturePixels) {
    ShowError(tr("The images are too many to show as one picture."));
    return ShowPicture({});
  }
  QImage sheet(grid.Columns * FImageSize.width(), grid.Rows * FImageSize.height(),
               QImage::Format_ARGB32);
  // A null sheet means the allocation failed, so nothing is shown.
  if (sheet.isNull()) return ShowPicture({});
  sheet.fill(Qt::transparent);
  for (int k = 0; k < ImageCount(); ++k) {
    const QPoint at((k % grid.Columns) * FImageSize.width(),
                    (k / grid.Columns) * FImageSize.height());
    // Copies 32-bit pixels row by row, which requires each image to be at least FImageSize in both
    // dimensions with 4 bytes per pixel.
    for (int y = 0; y < FImageSize.height(); ++y)
      std::copy_n(
          reinterpret_cast<const uint32_t*>(FImages[static_cast<size_t>(k)].constScanLine(y)),
          FImageSize.width(), reinterpret_cast<uint32_t*>(sheet.scanLine(at.y() + y)) + at.x());
  }
  ShowPicture(sheet);
}

void TImagelistForm::ShowPicture(QImage image) {
  FShown = std::move(image);
  if (FShown.isNull()) {
    FPicture->clear();
    FPicture->resize(0, 0);
    return;
  }
  // The factor comes from the zoom entry's item data; FastTransformation enlarges each pixel into
  // a sharp block.
  const int zoom = FZoom->currentData().toInt();
  QPixmap pm = QPixmap::fromImage(
      zoom > 1 ? FShown.scaled(FShown.size() * zoom, Qt::KeepAspectRatio, Qt::FastTransformation)
               : FShown);
  FPicture->setPixmap(pm);
  FPicture->resize(pm.size());
}
