/*
 * Builds a modal, fixed-size dialog with three parts: a painted header showing a mark and the
 * application's name and version, a list of loaded modules followed by skipped files, and a
 * details box for the selected entry. The constructor takes both vectors into its members and
 * fills the list loaded-first. It then connects the list's current row to the details box, so a
 * row index points into FModules first and then into FSkipped by offset. Execute runs a
 * stack-allocated box with exec. showEvent centres the window on a screen once, on the first show
 * only.
 */
#include "console/dialogs/AboutBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "console/options/SystemSummary.h"

namespace {

// Logical size of the header. The pixmap is made at this size times the device pixel ratio, and
// the label is fixed to it, so the dialog's width follows it.
constexpr QSize kHeaderSize(480, 96);

// Returns the running executable's file name without its folder, or an empty string when Qt
// reports no path. An empty result means ModuleLine never treats a module as the program itself.
QString ProgramFile() {
  QString path = QCoreApplication::applicationFilePath();
  return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

}  // namespace

// Only file names are compared, so folders don't matter. For a program "OstrologConsole", the
// module "/opt/x/OstrologConsole" gives "Built-in viewers (OstrologConsole)", and "/v/libhex.so"
// gives "libhex.so". The empty check stops an empty module file name from matching an empty
// program name.
QString TZRKAboutBox::ModuleLine(const TZRKAboutModule& module, const QString& programFile) {
  QString file = QFileInfo(module.FileName).fileName();
  if (!programFile.isEmpty() && file == programFile) return module.Name + " (" + file + ")";
  return file;
}

// Each version number fills one placeholder. The two-string arg fills %3 and %4 in a single pass,
// so a "%1"-like text inside Author is not substituted again. Example: 3 and 14 give "Version:
// 3.14".
QString TZRKAboutBox::ModuleDetails(const TZRKAboutModule& module) {
  return QStringLiteral("Version: %1.%2\nAuthor: %3\nDescription: %4")
      .arg(module.MajorVersion)
      .arg(module.MinorVersion)
      .arg(module.Author, module.Description);
}

// The pixmap holds size times pixelRatio device pixels, but with the ratio set it paints in
// logical coordinates, so all geometry below uses the logical size. Sizes scale with the height h:
// at 96 px the page is 53.76 by 65.28 at (21.12, 15.36).
QPixmap TZRKAboutBox::HeaderPicture(const QSize& size, qreal pixelRatio) {
  QPixmap pixmap(size * pixelRatio);
  pixmap.setDevicePixelRatio(pixelRatio);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF area(QPointF(0, 0), QSizeF(size));
  QLinearGradient sky(area.topLeft(), area.bottomRight());
  sky.setColorAt(0, QColor(0x1D, 0x35, 0x57));
  sky.setColorAt(1, QColor(0x2A, 0x6F, 0x97));
  p.fillRect(area, sky);

  // The mark: a page of log lines with a bright marker on one of them.
  const qreal h = area.height();
  QRectF page(h * 0.22, h * 0.16, h * 0.56, h * 0.68);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 235));
  p.drawRoundedRect(page, h * 0.06, h * 0.06);
  // The page height is split into seven slots. The five bars start 1.0, 2.1, 3.2, 4.3 and 5.4
  // slots from the top, and each is 0.55 slot tall, so the last one ends at 5.95 of 7.
  const qreal lineHeight = page.height() / 7.0;
  for (int i = 0; i < 5; ++i) {
    qreal y = page.top() + lineHeight * (1.0 + i * 1.1);
    // Bars 2 and 3 are indented by 16% of the page width. Even bars are 68% long and odd bars 52%,
    // both minus the indent, and all start 14% in. Bar 3 alone gets the opaque marker colour.
    qreal indent = (i == 2 || i == 3) ? page.width() * 0.16 : 0;
    qreal length = page.width() * (i % 2 ? 0.52 : 0.68) - indent;
    p.setBrush(i == 3 ? QColor(0xF4, 0xA2, 0x3A) : QColor(0x2A, 0x6F, 0x97, 170));
    p.drawRoundedRect(
        QRectF(page.left() + page.width() * 0.14 + indent, y, length, lineHeight * 0.55),
        lineHeight * 0.25, lineHeight * 0.25);
  }

  // The bold title is about a third of h tall. It is bottom-aligned in a box ending at 0.57 h,
  // just above the subtitle box that starts at 0.58 h, and both start 0.22 h right of the page.
  QFont title = QApplication::font();
  title.setPixelSize(static_cast<int>(h * 0.34));
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  const qreal textLeft = page.right() + h * 0.22;
  p.drawText(QRectF(textLeft, h * 0.12, area.width() - textLeft, h * 0.45),
             Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Ostrolog"));
  QFont sub = QApplication::font();
  sub.setPixelSize(static_cast<int>(h * 0.17));
  p.setFont(sub);
  p.setPen(QColor(255, 255, 255, 210));
  QString line = QStringLiteral("Console");
  // The version suffix is added only when the application has a version set; otherwise the
  // subtitle reads just "Console".
  if (!QCoreApplication::applicationVersion().isEmpty())
    line += QStringLiteral("  \u00B7  version ") + QCoreApplication::applicationVersion();
  p.drawText(QRectF(textLeft, h * 0.58, area.width() - textLeft, h * 0.3),
             Qt::AlignLeft | Qt::AlignTop, line);
  return pixmap;
}

TZRKAboutBox::TZRKAboutBox(std::vector<TZRKAboutModule> modules,
                           std::vector<TZRKSkippedModule> skipped, QWidget* parent)
    : QDialog(parent), FModules(std::move(modules)), FSkipped(std::move(skipped)) {
  setWindowTitle(QStringLiteral("Ostrolog Console"));
  setObjectName(QStringLiteral("AboutBox"));
  setModal(true);

  // The pixmap resolution comes from devicePixelRatioF read at construction, before the box is
  // shown.
  auto* header = new QLabel(this);
  header->setObjectName(QStringLiteral("imgHeader"));
  header->setPixmap(HeaderPicture(kHeaderSize, devicePixelRatioF()));
  header->setFixedSize(kHeaderSize);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(12, 10, 12, 4);
  auto* modulesLabel = new QLabel(QStringLiteral("Loaded modules:"), this);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("lstModules"));
  FList->setFixedHeight(110);
  modulesLabel->setBuddy(FList);
  auto* detailsLabel = new QLabel(QStringLiteral("Module details:"), this);
  FDetails = new QPlainTextEdit(this);
  FDetails->setObjectName(QStringLiteral("memDetails"));
  FDetails->setReadOnly(true);
  FDetails->setFixedHeight(84);
  detailsLabel->setBuddy(FDetails);

  // A missing memory value becomes a fixed "unknown" text rather than an empty label.
  auto* system = new QLabel(QString::fromStdString(ostro::console::SystemLine()), this);
  system->setObjectName(QStringLiteral("lblSystem"));
  system->setWordWrap(true);
  system->setTextInteractionFlags(Qt::TextSelectableByMouse);
  std::optional<std::string> memoryLine = ostro::console::MemoryLine();
  auto* memory = new QLabel(memoryLine ? QString::fromStdString(*memoryLine)
                                       : QStringLiteral("Available memory: unknown"),
                            this);
  memory->setObjectName(QStringLiteral("lblMemory"));

  body->addWidget(modulesLabel);
  body->addWidget(FList);
  body->addSpacing(4);
  body->addWidget(detailsLabel);
  body->addWidget(FDetails);
  body->addSpacing(6);
  body->addWidget(system);
  body->addWidget(memory);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* buttonRow = new QVBoxLayout;
  buttonRow->setContentsMargins(12, 4, 12, 12);
  buttonRow->addWidget(buttons);

  // The top layout has no margins or spacing, so the header touches the window edges, while the
  // body and button rows supply their own margins. SetFixedSize makes the dialog take its size
  // from the layout and blocks resizing.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header);
  layout->addLayout(body);
  layout->addLayout(buttonRow);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Loaded modules fill rows 0 to n-1 and skipped files follow. The handler below maps a row r at
  // or beyond FModules.size() to FSkipped[r - FModules.size()]; with two modules and one skipped
  // file, row 2 maps to FSkipped[0].
  const QString program = ProgramFile();
  for (const TZRKAboutModule& m : FModules) FList->addItem(ModuleLine(m, program));
  for (const TZRKSkippedModule& s : FSkipped)
    FList->addItem(QFileInfo(s.FileName).fileName() + QStringLiteral(" (not loaded)"));
  connect(FList, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means there is no current item, and then the details are emptied.
    if (row < 0) {
      FDetails->clear();
    } else if (static_cast<size_t>(row) < FModules.size()) {
      FDetails->setPlainText(ModuleDetails(FModules[static_cast<size_t>(row)]));
    } else {
      const TZRKSkippedModule& s = FSkipped[static_cast<size_t>(row) - FModules.size()];
      FDetails->setPlainText(QStringLiteral("Not loaded: ") + s.Reason);
    }
  });
  // Selecting row 0 fires the handler, so the first entry's details show at once. With no entries
  // the details stay empty.
  if (FList->count() > 0) FList->setCurrentRow(0);
}

TZRKAboutBox::~TZRKAboutBox() = default;

void TZRKAboutBox::Execute(std::vector<TZRKAboutModule> modules,
                           std::vector<TZRKSkippedModule> skipped, QWidget* parent) {
  // The box lives on the stack and exec blocks until it is closed, so the vectors only need to
  // live as long as this call.
  TZRKAboutBox box(std::move(modules), std::move(skipped), parent);
  box.exec();
}

void TZRKAboutBox::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // FCentred makes later shows after a hide keep whatever position the window has.
  if (FCentred) return;
  FCentred = true;
  // Centred on the screen, not on the owner.
  QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    QRect area = screen->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
  }
}
