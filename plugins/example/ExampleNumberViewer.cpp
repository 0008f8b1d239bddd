// An example viewer module: it shows number messages as a quantity in
// several readings (grouped digits, a byte size, a duration in milliseconds,
// a time of day from seconds since 1970). Put the built .so into one of the
// console's module folders and it replaces the built-in number viewer,
// because modules are registered before the built-in viewers.
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>

#include "logmsg/Subtypes.h"
#include "plugins/forms/ModuleEntry.h"
#include "plugins/viewers/ViewerPlugins.h"

namespace {

class TQuantityForm : public TZRKViewerForm {
 public:
  TQuantityForm() {
    auto* form = new QFormLayout();
    form->setContentsMargins(10, 10, 10, 10);
    FValue = new QLabel(this);
    QFont big = FValue->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    FValue->setFont(big);
    form->addRow(tr("Value"), FValue);
    FBytes = new QLabel(this);
    form->addRow(tr("As a size"), FBytes);
    FDuration = new QLabel(this);
    form->addRow(tr("As milliseconds"), FDuration);
    FTime = new QLabel(this);
    form->addRow(tr("As Unix time"), FTime);
    for (QLabel* l : {FValue, FBytes, FDuration, FTime})
      l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Content()->addLayout(form);
    Content()->addStretch(1);
  }

 protected:
  void ShowMessage(const TZRKLogMessage& message) override {
    const std::u16string_view title = message.Title();
    const size_t eq = title.find(u'=');
    const std::u16string_view value =
        eq == std::u16string_view::npos ? title : title.substr(eq + 1);
    bool ok = false;
    const qlonglong v = Q(value).trimmed().toLongLong(&ok);
    if (!ok) throw EZRKViewerError("\"" + Q(value).toStdString() + "\" is not a whole number");
    const QLocale locale = QLocale::system();
    FValue->setText(locale.toString(v));
    FBytes->setText(locale.formattedDataSize(v));
    const qlonglong ms = v < 0 ? -v : v;
    FDuration->setText(QStringLiteral("%1%2:%3:%4.%5")
                           .arg(v < 0 ? "-" : "")
                           .arg(ms / 3600000)
                           .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
                           .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
                           .arg(ms % 1000, 3, 10, QLatin1Char('0')));
    FTime->setText(QDateTime::fromSecsSinceEpoch(v, Qt::UTC).toString(Qt::ISODate));
  }

 private:
  QLabel* FValue;
  QLabel* FBytes;
  QLabel* FDuration;
  QLabel* FTime;
};

TZRKRef<IZRKPlugin> MakePlugin() {
  auto executor = std::make_shared<TZRKSubtypeTableExecutor>(
      std::vector<TZRKSubtypeTableExecutor::Entry>{{SubtypeNumber, u"Number", 29}});
  TZRKRef<TZRKPlugin> plugin = BuildViewerPlugin(
      u"Ostrolog examples", u"Numbers as sizes, durations and times", 1, 0,
      [] { return TZRKNativePluginForm::Create<TQuantityForm>(u"Viewer"); }, executor);
  return TZRKRef<IZRKPlugin>(plugin.Get());
}

}  // namespace

ZRK_PLUGIN_MODULE(MakePlugin)
