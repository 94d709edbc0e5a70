// SPDX-License-Identifier: MIT
// The window as the operator first sees it: caption, size and place, fonts, initial
// contents, tab order, captions that fit, and the way out.

#include "tests/ui/ModalAnswerer.h"
#include "tests/ui/TestWindow.h"
#include "ui/ComboBox.h"
#include "ui/RadioGroup.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QtTest>

// Checks the window against fixed expectations of size, contents, fonts, tab order and layout, and
// finally that its exit button ends the program. Each test builds its own TestWindow, so no form
// state passes between them. Tests that depend on real geometry first show the form and wait until
// it is exposed, while those that read only properties work on the hidden form. Many checks walk
// all child widgets instead of a fixed list, so a newly added control is covered too and must meet
// the same rules.
class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void opensCentredAtItsSize();
    void initialContents();
    void fonts();
    void handCursorOnTheCheckBoxes();
    void barcodeTypesInTwoColumns();
    void tabOrder();
    void everyCaptionFitsItsControl();
    void encerrarEndsTheProgramWhileLendo(); // runs the event loop: keep it last
};

void WindowTest::opensCentredAtItsSize() {
    TestWindow window;
    TForm1& form = *window.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), "Programa de Teste - Vaskor.dll 12/08/2015");
    // Measures the frame, which includes the title bar and borders, not just the client area.
    QCOMPARE(form.frameGeometry().size(), QSize(723, 544));
    const QPoint screenCentre = form.screen()->availableGeometry().center();
    // Halving odd and even sizes can move the centre by a pixel on each axis, so a distance of 2
    // in all is accepted.
    QVERIFY((form.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    QVERIFY(form.maximumSize().width() > 723); // resizable
}

void WindowTest::initialContents() {
    TestWindow window;
    TForm1& form = *window.form;
    QCOMPARE(form.txtImpressao->text(), "Teste de impressao");
    for (QCheckBox* box : {form.RBNegrito, form.RBExpandido, form.RBSublinhado}) {
        QVERIFY(!box->isChecked());
    }
    QCOMPARE(form.cboCodePage->currentText(), "PC860, Portugues");
    QCOMPARE(form.cboCodePage->ItemIndex(), 2);
    QCOMPARE(form.cboPorta->count(), 8);
    QCOMPARE(form.cboPorta->currentText(), "COM1");
    QVERIFY(form.cboPorta->isEditable() && form.cboCodePage->isEditable());
    QCOMPARE(form.rdgGuilhotina->ItemIndex(), 0);
    QCOMPARE(form.rdgCodigoBarra->ItemIndex(), 0);
    const QList<QPair<QLineEdit*, QString>> edits{
        {form.edtAltura, "80"},       {form.edtLargura, "1"},     {form.edtPosCodBarras, "1"},
        {form.edtFonteCodBarra, "0"}, {form.edtCodigoBarras, ""}, {form.edtErrorCorrection, "48"},
        {form.edtQRCodeSize, "3"}};
    for (const auto& [edit, text] : edits) {
        QCOMPARE(edit->text(), text);
    }
    // -1 must clear the choice and be read back as -1, not be ignored or turned into the first
    // item.
    form.rdgGuilhotina->setItemIndex(-1);
    QCOMPARE(form.rdgGuilhotina->ItemIndex(), -1);
}

void WindowTest::fonts() {
    TestWindow window;
    TForm1& form = *window.form;
    // The expected family depends on the fonts installed: without MS Sans Serif, the system's
    // general font is expected instead.
    const QString family = QFontDatabase::families().contains("MS Sans Serif")
                               ? "MS Sans Serif"
                               : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // Group boxes, push buttons and check boxes are bold, and so is all a group box holds;
    // the barcode types sit on the window and are not.
    const auto boldGroup = [&](const QWidget* control) {
        return qobject_cast<const QGroupBox*>(control) && control != form.rdgCodigoBarra;
    };
    // The search is recursive, so it also reaches the widgets Qt creates inside others, such as a
    // combo box's editor.
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (control->window() != &form) {
            continue; // the file dialog is a window of its own
        }
        QCOMPARE(control->font().family(), family);
        QCOMPARE(control->font().pixelSize(), 11);
        bool bold = boldGroup(control) || qobject_cast<QPushButton*>(control) ||
                    qobject_cast<QCheckBox*>(control);
        // Climbs from the parent up to, but not including, the form. One bold group anywhere on
        // the way makes the control bold: a label in an ordinary group is expected bold, a radio
        // button in rdgCodigoBarra is not.
        for (QWidget* up = control->parentWidget(); up != &form; up = up->parentWidget()) {
            bold = bold || boldGroup(up);
        }
        QVERIFY2(control->font().bold() == bold, qPrintable(control->objectName()));
    }
}

void WindowTest::handCursorOnTheCheckBoxes() {
    TestWindow window;
    for (QCheckBox* box : window.form->findChildren<QCheckBox*>()) {
        QCOMPARE(box->cursor().shape(), Qt::PointingHandCursor);
    }
    // The count keeps the loop above from passing because it found no boxes.
    QCOMPARE(window.form->findChildren<QCheckBox*>().size(), 3);
}

void WindowTest::barcodeTypesInTwoColumns() {
    TestWindow window;
    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    const QList<QRadioButton*> items = window.form->rdgCodigoBarra->buttons();
    QCOMPARE(items.size(), 10);
    // Items 0 to 4 form the left column and 5 to 9 the right, so i = 0 pairs items 0 and 5: same
    // height, with the right one starting beyond the left one's last pixel, x + width - 1.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(items[i]->x(), items[0]->x());
        QCOMPARE(items[i + 5]->y(), items[i]->y());
        QVERIFY(items[i + 5]->x() > items[i]->x() + items[i]->width() - 1);
    }
    // As the sixth item heads the second column, the items run down the first column before the
    // second.
    QCOMPARE(items[5]->text(), "EAN8");
}

void WindowTest::tabOrder() {
    TestWindow window;
    TForm1& form = *window.form;
    QStringList order;
    QWidget* control = form.RBNegrito;
    // Qt's focus chain is a ring, so following it from the first control comes back there and ends
    // the loop.
    do {
        // Unnamed widgets and those the Tab key does not stop at are also in the chain and are
        // skipped. The test looks at the focus policy alone, not at whether a control is enabled
        // or visible.
        if (control->focusPolicy() & Qt::TabFocus && !control->objectName().isEmpty() &&
            control != &form) {
            order << control->objectName();
        }
        control = control->nextInFocusChain();
    } while (control != form.RBNegrito);
    QCOMPARE(order, (QStringList{"RBNegrito",
                                 "RBExpandido",
                                 "RBSublinhado",
                                 "cboCodePage",
                                 "cmdEnviar",
                                 "txtImpressao",
                                 "cboPorta",
                                 "cmdGuilhotina",
                                 "cmdAcionaGaveta",
                                 "cmdImprimeCodBarras",
                                 "edtCodigoBarras",
                                 "cmdDefaultMinimo",
                                 "cmdCarregarDefault",
                                 "edtLargura",
                                 "edtAltura",
                                 "edtPosCodBarras",
                                 "edtFonteCodBarra",
                                 "cmdLeInfo",
                                 "cmdEncerrar",
                                 "edtErrorCorrection",
                                 "edtQRCodeSize",
                                 "Button2",
                                 "Button3",
                                 "Button4"}));
}

// With whatever font stands in for MS Sans Serif, no caption is cut and no control covers another.
void WindowTest::everyCaptionFitsItsControl() {
    TestWindow window;
    TForm1& form = *window.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        if (button->window() == &form) {
            // The size hint includes the style's margins round the caption, so this asks for more
            // than the bare text width.
            QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(button->text()));
        }
    }
    // Check boxes and radio buttons: the caption within the room the indicator leaves.
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
        if (!radio && !qobject_cast<QCheckBox*>(button)) {
            continue;
        }
        // The style needs the button's state, font and rectangle to work out the contents area;
        // initFrom copies them from the widget, but not the caption.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        // right() is the last pixel inside the rectangle, so it must be below the width for the
        // room to end within the button. A caption of 70 pixels in a room of 60 is reported as "70
        // in 60" after its text.
        QVERIFY2(
            text <= room.width() && room.right() < button->width(),
            qPrintable(QString("%1: %2 in %3").arg(button->text()).arg(text).arg(room.width())));
    }
    for (QGroupBox* box : form.findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        // The style lays out the title from the parts listed here, so the label has to be among
        // them.
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        const int text = box->fontMetrics().horizontalAdvance(box->title());
        QVERIFY2(text <= label.width() && box->rect().contains(label), qPrintable(box->title()));
    }
    // The window's own controls, each known by its name, within their containers and apart.
    const auto control = [&](const QWidget* widget) {
        return !widget->objectName().isEmpty() && widget->window() == &form && widget != &form;
    };
    QList<QWidget*> containers = form.findChildren<QWidget*>();
    // findChildren returns descendants only, so the form is added for its own direct children to
    // be checked.
    containers << &form;
    for (QWidget* parent : containers) {
        // geometry() is in the parent's coordinates, so only children of the same parent can be
        // compared with one another.
        const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* a : siblings) {
            if (!control(a)) {
                continue;
            }
            QVERIFY2(parent->rect().contains(a->geometry()), qPrintable(a->objectName()));
            for (QWidget* b : siblings) {
                if (a != b && control(b)) {
                    // Touching is allowed, sharing a pixel is not: a control at x 10 with width 20
                    // covers 10 to 29, so a neighbour on the same row may start at 30.
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " covers " + b->objectName()));
                }
            }
        }
    }
}

void WindowTest::encerrarEndsTheProgramWhileLendo() {
    TestWindow window;
    TForm1& form = *window.form;
    form.show();
    // 9 is a status the window has no word for, so "Lendo..." stays on the label, the state in
    // which the exit is tried.
    recording::setResult("Vaskor_VerificaOnLine", 9);
    form.cmdLeInfo->click();
    QCOMPARE(form.lblOnLine->text(), "Lendo...");
    ModalAnswerer noBoxExpected;
    // Queued so that the click happens inside exec(); a request to quit made before the loop
    // starts would have no effect.
    QTimer::singleShot(0, form.cmdEncerrar, &QPushButton::click);
    // Exit code 1 makes the comparison with 0 fail instead of letting the test wait for ever. The
    // timer is not cancelled after a normal exit, so it could still end an event loop run later.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); }); // a deadline, should it hang
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(noBoxExpected.unexpected(), 0);
}

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
