// SPDX-License-Identifier: MIT
#pragma once
// Answers the modal windows a handler opens, one scripted answer per window in order,
// so that a test can press a button whose handler waits for the operator.

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>

// What a message box showed before it was answered.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

class ModalAnswerer {
  public:
    using Answer = std::function<void(QWidget* modal)>;

    explicit ModalAnswerer(QList<Answer> answers = {});

    // Notes what the box shows, then presses the given button.
    static Answer press(QMessageBox::StandardButton button, SeenBox& seen);

    qsizetype unanswered() const { return pending_.size(); }
    // Modal windows that came when no answer was left, or stayed open after their answer.
    int unexpected() const { return unexpected_; }

  private:
    void poll();

    QTimer timer_;
    QList<Answer> pending_;
    QPointer<QWidget> last_;
    int unexpected_ = 0;
};
