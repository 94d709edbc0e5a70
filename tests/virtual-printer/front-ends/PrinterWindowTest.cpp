// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/front-ends/PrinterWindow.h"
#include "tests/virtual-printer/harness/EscPosBytes.h"
#include "tools/virtual-printer/front-ends/PaperView.h"
#include "tools/virtual-printer/printer/PrinterConnection.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace vaskor::vp {
namespace {

using namespace test;

// The window holds on to the printer, so the printer is declared first: it is built before the
// window and destroyed after it.
struct Shown {
    VirtualPrinter printer{PrinterSettings{}, std::nullopt};
    PrinterWindow window{printer, "listening tcp 127.0.0.1:9100"};
    // Finds a check box by its exact caption and returns null when there is none.
    QCheckBox* Switch(const char* caption) {
        for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
            if (box->text() == caption) {
                return box;
            }
        }
        return nullptr;
    }
};

TEST(PrinterWindow, SwitchesSetThePrinterAndFollowIt) {
    Shown shown;
    const char* const captions[] = {"Off line", "Paper end", "Paper near end", "Drawer open"};
    // The rest of the test uses the result of Switch() without a null check, so a changed caption
    // has to stop it here.
    for (const char* caption : captions) {
        ASSERT_NE(shown.Switch(caption), nullptr) << caption;
    }
    // A drawer pulse from a client shows on the window.
    PrinterConnection connection(shown.printer);
    connection.Receive(Bytes({0x1B, 'p', 0, 25, 250}));
    EXPECT_TRUE(shown.Switch("Drawer open")->isChecked());
    // The pulse left the box checked, so a single click unchecks it and must close the drawer in
    // the printer too.
    shown.Switch("Drawer open")->click();
    EXPECT_FALSE(shown.printer.Status().drawerOpen);
    shown.Switch("Off line")->click();
    shown.Switch("Paper near end")->click();
    EXPECT_EQ(shown.printer.Status(), (DeviceStatus{true, false, true, false}));
}

TEST(PrinterWindow, RollGrowsAsItPrintsAndFollowsThePaper) {
    Shown shown;
    shown.window.show();
    auto* paper = shown.window.findChild<PaperView*>();
    ASSERT_NE(paper, nullptr);
    const int before = paper->height();
    PrinterConnection connection(shown.printer);
    std::string lines;
    for (int i = 0; i < 100; ++i) {
        lines += "line " + std::to_string(i) + "\n";
    }
    connection.Receive(lines + kFullCut);
    // 100 lines of 30 dots each, times the view's scale, are the least growth; the feed at the cut
    // may add more.
    EXPECT_GE(paper->height(), before + 100 * 30 * PaperView::kScale);
    QScrollBar* bar = shown.window.findChild<QScrollArea*>()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    // A bar at its maximum means that the view has scrolled along to the newest paper.
    EXPECT_EQ(bar->value(), bar->maximum());
}

} // namespace
} // namespace vaskor::vp
