// The base of the built-in viewer forms: a widget that receives the selected
// message through IZRKFormWithData and shows what went wrong inside itself
// (a bar above its content), never in a message box.
//
// A subclass puts its controls into Content() and implements ShowMessage;
// what ShowMessage throws becomes the error bar's text, and the form keeps
// what it had already changed.
#pragma once

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <stdexcept>
#include <string_view>

#include "logmsg/LogMessage.h"
#include "plugins/core/PluginInterfaces.h"

// A payload a viewer cannot read; the text is shown to the user.
class EZRKViewerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TZRKViewerForm : public QWidget, public IZRKFormWithData {
  Q_OBJECT

 public:
  explicit TZRKViewerForm(QWidget* parent = nullptr);

  // IZRKFormWithData: data is the const TZRKLogMessage* to show (null shows
  // nothing new). The form lives as long as its plug-in form, so references
  // are not counted.
  ZRKResult QueryInterface(const ostro::Guid& iid, void** object) override;
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZRKResult SetFormData(void* data) override;

  // The error bar's text; empty when it is hidden.
  QString ErrorText() const;

 protected:
  virtual void ShowMessage(const TZRKLogMessage& message) = 0;
  QVBoxLayout* Content() const { return FContent; }
  // Shows a problem without failing the whole message (a partial image list).
  void ShowError(const QString& text);
  void HideError();

  static QString Q(std::u16string_view s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
  }
  static std::string_view Bytes(const TZRKLogMessage& m) {
    return std::string_view(reinterpret_cast<const char*>(m.Storage().Data()),
                            m.Storage().Length());
  }

 private:
  QLabel* FError;
  QVBoxLayout* FContent;
};
