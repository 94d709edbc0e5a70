// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/front-ends/PrinterWindow.h"

#include "tools/virtual-printer/front-ends/PaperView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vaskor::vp {

// Shows the printer's paper and state and lets the user change that state. A toggled box makes
// SwitchToggled send all four states to the printer, and the printer's statusChanged leads to
// ShowStatus, which sets the boxes with their signals blocked so the change does not go round
// again. Bands pass through AddBand so the view can scroll after them, while cuts go straight to
// the paper view.
PrinterWindow::PrinterWindow(VirtualPrinter& printer, const QString& connectionInfo)
    : printer_(printer), paper_(new PaperView(printer.Paper().PaperWidth())),
      scroll_(new QScrollArea), offline_(new QCheckBox(tr("Off line"))),
      paperEnd_(new QCheckBox(tr("Paper end"))), paperNearEnd_(new QCheckBox(tr("Paper near end"))),
      drawerOpen_(new QCheckBox(tr("Drawer open"))) {
    setWindowTitle(tr("Vaskor virtual printer"));
    scroll_->setWidget(paper_);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setMinimumWidth(paper_->width() + 24);

    auto* switches = new QGroupBox(tr("Printer state"));
    auto* switchesLayout = new QHBoxLayout(switches);
    for (QCheckBox* box : {offline_, paperEnd_, paperNearEnd_, drawerOpen_}) {
        switchesLayout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, &PrinterWindow::SwitchToggled);
    }
    auto* info = new QLabel(connectionInfo);
    info->setWordWrap(true);
    info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A narrow window at the screen's left edge leaves the centre to the program.
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(switches);
    layout->addWidget(info);
    layout->addWidget(scroll_, 1);
    // The window now owns central and, through its layouts, the widgets created above without a
    // parent; the paper belongs to the scroll area.
    setCentralWidget(central);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.topLeft());
        // At most 900 pixels high, or less on a small screen: 768 available gives 768.
        resize(sizeHint().width(), std::min(900, available.height()));
    }

    connect(&printer_, &VirtualPrinter::statusChanged, this, &PrinterWindow::ShowStatus);
    connect(&printer_, &VirtualPrinter::bandPrinted, this, &PrinterWindow::AddBand);
    connect(&printer_, &VirtualPrinter::paperCut, paper_, &PaperView::AddCut);
    // The boxes start unticked, so the state the printer started with, such as --paper-end, is
    // filled in once here.
    ShowStatus(printer_.Status());
}

void PrinterWindow::ShowStatus(const DeviceStatus& status) {
    // All four are blocked before the first is set. Otherwise the first box to change would call
    // SwitchToggled while the others still showed the old state, and send that back to the
    // printer.
    const QSignalBlocker blockers[] = {QSignalBlocker(offline_), QSignalBlocker(paperEnd_),
                                       QSignalBlocker(paperNearEnd_), QSignalBlocker(drawerOpen_)};
    offline_->setChecked(status.offline);
    paperEnd_->setChecked(status.paperEnd);
    paperNearEnd_->setChecked(status.paperNearEnd);
    drawerOpen_->setChecked(status.drawerOpen);
}

void PrinterWindow::SwitchToggled() {
    // Matched by position, in the same order as the initial status in ParseOptions.
    printer_.SetStatus({offline_->isChecked(), paperEnd_->isChecked(), paperNearEnd_->isChecked(),
                        drawerOpen_->isChecked()});
}

void PrinterWindow::AddBand(const QImage& band) {
    paper_->AddBand(band);
    // Follow the paper as it comes out of the printer.
    QScrollBar* bar = scroll_->verticalScrollBar();
    // Comes after AddBand, which has set the new height. Raising the range by hand means the jump
    // to the end does not depend on the scroll area having updated it. The full height is more
    // than enough, as the visible part need not be scrolled.
    bar->setMaximum(paper_->height());
    bar->setValue(bar->maximum());
}

} // namespace vaskor::vp
