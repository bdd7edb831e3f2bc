// Character > Crowd Preview: a round of random looks as buttons; Regenerate draws the next.
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/gadget_qt.h"
#include "ui/look_dialogs_qt.h"

namespace {
constexpr int kCrowdColumns = 5;

// Where a round's buttons go; refilled by each round.
void ShowRound(QDialog* dialog, QGridLayout* grid, const TDrawCrowd& draw, int round) {
  while (QLayoutItem* item = grid->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->setParent(nullptr);  // out of findChild's reach at once
      widget->deleteLater();
    }
    delete item;
  }
  const std::vector<TRgbaImage> pictures = draw(round);
  for (size_t i = 0; i < pictures.size(); ++i) {
    auto* button = new QToolButton;
    button->setObjectName(QString("look%1").arg(i));
    const QPixmap pixmap = LookThumbnail(pictures[i], 128);
    button->setIcon(QIcon(pixmap));
    button->setIconSize(pixmap.size());
    button->setAutoRaise(true);
    button->setToolTip("Make this the character's look");
    QObject::connect(button, &QToolButton::clicked, dialog, [dialog, round, i] {
      dialog->setProperty("pickRound", round);
      dialog->setProperty("pickIndex", int(i));
      dialog->accept();
    });
    grid->addWidget(button, int(i) / kCrowdColumns, int(i) % kCrowdColumns);
  }
  dialog->setProperty("round", round);
}
}  // namespace

QPixmap LookThumbnail(const TRgbaImage& picture, int side) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  QImage image(picture.pixels.data(), picture.width, picture.height, picture.width * 4,
               QImage::Format_RGBA8888);
  QImage copy = image.copy();
  if (copy.width() > side || copy.height() > side) {
    copy = copy.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return QPixmap::fromImage(copy);
}

std::unique_ptr<QDialog> MakeCrowdDialog(const TDrawCrowd& draw) {
  auto dialog = std::make_unique<QDialog>(QApplication::activeWindow());
  dialog->setWindowTitle("Crowd Preview");
  auto* layout = new QVBoxLayout(dialog.get());
  auto* hint = new QLabel("Random looks of this character. Click one to make it the character's.");
  layout->addWidget(hint);
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  QPushButton* regenerate = buttons->addButton("&Regenerate", QDialogButtonBox::ActionRole);
  regenerate->setObjectName("regenerate");
  QDialog* raw = dialog.get();
  QObject::connect(regenerate, &QPushButton::clicked, raw, [raw, grid, draw] {
    ShowRound(raw, grid, draw, raw->property("round").toInt() + 1);
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, raw, &QDialog::reject);
  layout->addWidget(buttons);
  ShowRound(raw, grid, draw, 0);
  return dialog;
}

std::optional<TCrowdPick> CrowdPickOf(QDialog& dialog) {
  if (!dialog.property("pickIndex").isValid()) return std::nullopt;
  return TCrowdPick{dialog.property("pickRound").toInt(), dialog.property("pickIndex").toInt()};
}

std::optional<TCrowdPick> RunCrowdDialog(const TDrawCrowd& draw) {
  std::unique_ptr<QDialog> dialog = MakeCrowdDialog(draw);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return CrowdPickOf(*dialog);
}
