// SPDX-License-Identifier: MIT
#pragma once
// The printer on screen: the roll as it prints, and the four switches of the simulated
// mechanism, kept in step with changes that come from the control channel or the drawer.

#include "tools/virtual-printer/printer/VirtualPrinter.h"

#include <QMainWindow>

class QCheckBox;
class QLabel;
class QScrollArea;

namespace vaskor::vp {

class PaperView;

class PrinterWindow : public QMainWindow {
    Q_OBJECT
  public:
    PrinterWindow(VirtualPrinter& printer, const QString& connectionInfo);

  private:
    void ShowStatus(const DeviceStatus& status);
    void SwitchToggled();
    void AddBand(const QImage& band);

    VirtualPrinter& printer_;
    PaperView* paper_;
    QScrollArea* scroll_;
    QCheckBox* offline_;
    QCheckBox* paperEnd_;
    QCheckBox* paperNearEnd_;
    QCheckBox* drawerOpen_;
};

} // namespace vaskor::vp
