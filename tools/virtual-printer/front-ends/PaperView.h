// SPDX-License-Identifier: MIT
#pragma once
// The paper roll on screen: the printed bands one below the other, with the cuts
// marked. Only the newest stretch of paper is kept.

#include "tools/virtual-printer/paper/Receipt.h"

#include <QImage>
#include <QWidget>

#include <deque>

namespace vaskor::vp {

class PaperView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxHeight = 60000; // dots of paper kept on screen
    static constexpr int kMargin = 32;
    // Shown at three quarters of a dot per pixel, so the window fits beside the program.
    static constexpr double kScale = 0.75;

    explicit PaperView(int paperWidth, QWidget* parent = nullptr);

    void AddBand(const QImage& band);
    void AddCut(ReceiptEnd end);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Piece {
        QImage band;    // null for a cut
        ReceiptEnd end; // the kind of cut, for a cut
        int height;
    };
    void Append(Piece piece);
    static int OnScreen(int dots);

    int paperWidth_;
    std::deque<Piece> pieces_;
    int height_ = 0;
};

} // namespace vaskor::vp
