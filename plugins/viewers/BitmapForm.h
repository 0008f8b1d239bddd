// The bitmap viewer: the data read as a BMP file, shown at its own size in a
// scroll box. Data that is no BMP (icons, metafiles) leaves the picture as
// it was and says why.
#pragma once

#include <QLabel>
#include <QScrollArea>

#include "plugins/viewers/ViewerForm.h"

class TBitmapForm : public TZRKViewerForm {
  Q_OBJECT

 public:
  explicit TBitmapForm(QWidget* parent = nullptr);
  QSize PictureSize() const;

 protected:
  void ShowMessage(const TZRKLogMessage& message) override;

 private:
  QScrollArea* FScroll;
  QLabel* FPicture;
};

// The pixels as a QImage (a copy).
namespace ostro::viewers {
struct TZRKPixels;
}
QImage ToQImage(const ostro::viewers::TZRKPixels& pixels);
