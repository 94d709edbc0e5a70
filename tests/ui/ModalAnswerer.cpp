// SPDX-License-Identifier: MIT
#include "tests/ui/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

ModalAnswerer::ModalAnswerer(QList<Answer> answers) : pending_(std::move(answers)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(5);
}

ModalAnswerer::Answer ModalAnswerer::press(QMessageBox::StandardButton button, SeenBox& seen) {
    return [button, &seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            qobject_cast<QDialog*>(modal)->reject();
            return;
        }
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        box->button(button)->click();
    };
}

// A window that comes when no answer is left, or that an answer failed to close, is
// closed unanswered and counted, so that a test fails instead of waiting for ever.
void ModalAnswerer::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
        return;
    }
    if (pending_.isEmpty() || modal == last_) {
        ++unexpected_;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    } else {
        pending_.takeFirst()(modal);
    }
    // A window that closed may come back later for a new answer.
    last_ = modal->isVisible() ? modal : nullptr;
}
