// Character > Crowd Preview: a round of random looks as buttons; Regenerate draws the next.
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/gadget_qt.h"
#include "ui/look_dialogs_qt.h"

namespace {
constexpr int kCrowdColumns = 5;
const QColor kTile(236, 236, 230);  // behind looks drawn without a background

// Where a round's buttons go; refilled by each round.
void ShowRound(QDialog* dialog, QGridLayout* grid, const TDrawCrowd& draw, int round) {
  while (QLayoutItem* item = grid->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->setParent(nullptr);  // out of findChild's reach at once
      widget->deleteLater();
    }
    // takeAt hands the layout item over to the caller, and deleting it does not delete its widget,
    // which is why the two are disposed of separately.
    delete item;
  }
  const std::vector<QPixmap> pictures = LookThumbnails(draw(round), 128);
  for (size_t i = 0; i < pictures.size(); ++i) {
    auto* button = new QToolButton;
    button->setObjectName(QString("look%1").arg(i));
    button->setIcon(QIcon(pictures[i]));
    button->setIconSize(pictures[i].size());
    button->setAutoRaise(true);
    button->setToolTip("Make this the character's look");
    // The round and index are captured by value, so each button keeps the look it was drawn for.
    // Both are stored before accept, because CrowdPickOf reads them once the dialog has closed.
    QObject::connect(button, &QToolButton::clicked, dialog, [dialog, round, i] {
      dialog->setProperty("pickRound", round);
      dialog->setProperty("pickIndex", int(i));
      dialog->accept();
    });
    // Rows fill from the left: look 7 goes to row 1, column 2.
    grid->addWidget(button, int(i) / kCrowdColumns, int(i) % kCrowdColumns);
  }
  // Regenerate reads this back and adds one to get the next round.
  dialog->setProperty("round", round);
}
}  // namespace

// Gives one tile per picture in the same order, all of one size, so a tile's index is also its
// look's index. A picture without pixels gives a plain tile.
std::vector<QPixmap> LookThumbnails(const std::vector<TRgbaImage>& pictures, int side) {
  // The box of every look's drawn pixels: the pictures are mostly empty frame, and cropped
  // alike they keep their places relative to each other. An opaque background has no such box.
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1, width = 0, height = 0;
  for (const TRgbaImage& picture : pictures) {
    width = std::max(width, picture.width);
    height = std::max(height, picture.height);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        // Four bytes per pixel, the last being alpha; even a faint pixel counts as drawn.
        if (picture.pixels[(size_t(y) * size_t(picture.width) + size_t(x)) * 4 + 3] == 0) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
  }
  // The whole frame stays the box when nothing is drawn or when the drawn pixels span it fully.
  QRect box(0, 0, width, height);
  if (right >= 0 && (right - left + 1 < width || bottom - top + 1 < height)) {
    // The margin of 3 is cut at the frame: columns 1 to 40 in a frame 64 wide widen to -2 to 43
    // and end up as 0 to 43.
    box = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-3, -3, 3, 3) &
          QRect(0, 0, width, height);
  }
  // Small pixel art grows by whole steps, staying crisp; large pictures shrink smoothly.
  const double fit =
      std::min(double(side) / std::max(box.width(), 1), double(side) / std::max(box.height(), 1));
  const bool grow = fit >= 1;
  // With a side of 128, a box of 32 by 48 fits 2.67 times and is drawn at 2, giving 64 by 96; a
  // box of 256 by 100 shrinks by half to 128 by 50. Growth stops at 8.
  const double scale = grow ? std::floor(std::min(fit, 8.0)) : fit;
  // A long thin box could round down to zero on its short side, which would make an empty pixmap.
  const QSize size(std::max(1, int(box.width() * scale)), std::max(1, int(box.height() * scale)));
  std::vector<QPixmap> thumbnails;
  for (const TRgbaImage& picture : pictures) {
    QPixmap tile(size);
    tile.fill(kTile);
    if (picture.width > 0 && picture.height > 0) {
      // QImage uses the picture's bytes in place, so they must stay alive until the drawing is
      // done. The row length is passed because the rows are packed without padding.
      const QImage image(picture.pixels.data(), picture.width, picture.height, picture.width * 4,
                         QImage::Format_RGBA8888);
      QPainter painter(&tile);
      painter.setRenderHint(QPainter::SmoothPixmapTransform, !grow);
      painter.drawImage(QRect(QPoint(0, 0), size), image, box);
    }
    thumbnails.push_back(tile);
  }
  return thumbnails;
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
  // The dialog outlives this call, so draw is captured as a copy, while the dialog is held by
  // plain pointer. As it is also the connection's context, the connection ends with it.
  QObject::connect(regenerate, &QPushButton::clicked, raw, [raw, grid, draw] {
    ShowRound(raw, grid, draw, raw->property("round").toInt() + 1);
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, raw, &QDialog::reject);
  layout->addWidget(buttons);
  // Round 0 is shown before returning, so the dialog is already filled when the caller runs it.
  ShowRound(raw, grid, draw, 0);
  return dialog;
}

std::optional<TCrowdPick> CrowdPickOf(QDialog& dialog) {
  // A property never set is invalid, which tells no pick apart from a pick of look 0; toInt would
  // give 0 for both.
  if (!dialog.property("pickIndex").isValid()) return std::nullopt;
  return TCrowdPick{dialog.property("pickRound").toInt(), dialog.property("pickIndex").toInt()};
}

std::optional<TCrowdPick> RunCrowdDialog(const TDrawCrowd& draw) {
  std::unique_ptr<QDialog> dialog = MakeCrowdDialog(draw);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return CrowdPickOf(*dialog);
}
