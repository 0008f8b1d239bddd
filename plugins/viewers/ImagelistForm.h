// The image-list viewer: the list's image count, one image chosen by number,
// or all images as thumbnails in a grid; a zoom for small images.
#pragma once

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <vector>

#include "plugins/viewers/ViewerForm.h"

class TImagelistForm : public TZRKViewerForm {
  Q_OBJECT

 public:
  explicit TImagelistForm(QWidget* parent = nullptr);

  QString CountText() const { return FCount->text(); }
  QSpinBox* IndexSpin() const { return FIndex; }
  QPushButton* ThumbnailsButton() const { return FThumbnails; }
  // The picture shown, at its own size (before zooming).
  const QImage& Picture() const { return FShown; }
  int ImageCount() const { return static_cast<int>(FImages.size()); }
  QSize ImageSize() const { return FImageSize; }

  void ShowThumbnails();

 protected:
  void ShowMessage(const TZRKLogMessage& message) override;

 private:
  void ShowImage(int index);
  void ShowPicture(QImage image);

  std::vector<QImage> FImages;
  QSize FImageSize;
  QImage FShown;
  QLabel* FCount;
  QSpinBox* FIndex;
  QPushButton* FThumbnails;
  QComboBox* FZoom;
  QScrollArea* FScroll;
  QLabel* FPicture;
};
