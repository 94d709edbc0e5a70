// SPDX-License-Identifier: MIT
// An operator for the real Vaskor_Demo executable, loaded into it with LD_PRELOAD: it
// reads actions from standard input, one per line, works the window's controls as a
// person would, and reports on standard output.
//
//   set NAME TEXT      types TEXT into the edit box NAME
//   check NAME 0|1     unticks or ticks the check box NAME
//   choose NAME INDEX  chooses item INDEX of the radio group or combo box NAME
//   click NAME         presses the button NAME (its handler runs to the end)
//   label NAME         reports "label NAME <colour #rrggbb> <text>"
//   text NAME          reports "text NAME <text of the edit box>"
//
// Every action ends with "done <action>". A message box that opens is reported as
// "box <text>" and closed, so a failing call cannot hang the test.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

void Say(const QString& line) {
    std::fputs((line + '\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QWidget* Form() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "Form1" && top->isVisible()) {
            return top;
        }
    }
    return nullptr;
}

template <typename T> T* Control(const QString& name) {
    QWidget* form = Form();
    return form ? form->findChild<T*>(name) : nullptr;
}

bool Choose(const QString& name, int index) {
    if (auto* combo = Control<QComboBox>(name)) {
        combo->setCurrentIndex(index);
        return true;
    }
    auto* group = Control<QGroupBox>(name);
    const QList<QRadioButton*> items =
        group ? group->findChildren<QRadioButton*>() : QList<QRadioButton*>{};
    if (index < 0 || index >= items.size()) {
        return false;
    }
    items[index]->click();
    return true;
}

QString Perform(const QString& line) {
    const QString verb = line.section(' ', 0, 0), name = line.section(' ', 1, 1);
    const QString rest = line.section(' ', 2);
    if (verb == "set" && Control<QLineEdit>(name)) {
        Control<QLineEdit>(name)->setText(rest);
    } else if (verb == "check" && Control<QCheckBox>(name)) {
        Control<QCheckBox>(name)->setChecked(rest == "1");
    } else if (verb == "choose" && Choose(name, rest.toInt())) {
    } else if (verb == "click" && Control<QAbstractButton>(name)) {
        Control<QAbstractButton>(name)->click();
    } else if (verb == "label" && Control<QLabel>(name)) {
        const QLabel* label = Control<QLabel>(name);
        Say("label " + name + " " + label->palette().color(QPalette::WindowText).name() + " " +
            label->text());
    } else if (verb == "text" && Control<QLineEdit>(name)) {
        Say("text " + name + " " + Control<QLineEdit>(name)->text());
    } else {
        return "error " + line;
    }
    return "done " + line;
}

// Message boxes are answered from a timer, since the handler that opened one waits in it.
void CloseMessageBoxes() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Say("box " + box->text().replace('\r', ' ').replace('\n', ' '));
        box->done(QMessageBox::Ok);
    }
}

void StartOperator() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        return;
    }
    auto* boxes = new QTimer(app);
    QObject::connect(boxes, &QTimer::timeout, CloseMessageBoxes);
    boxes->start(50);
    auto* waitForWindow = new QTimer(app);
    QObject::connect(waitForWindow, &QTimer::timeout, [waitForWindow] {
        if (!Form()) {
            return;
        }
        waitForWindow->deleteLater();
        auto* input =
            new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(input, &QSocketNotifier::activated, [input] {
            static QByteArray pending;
            char buffer[4096];
            const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (count <= 0) {
                input->setEnabled(false);
                return;
            }
            pending.append(buffer, count);
            for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
                const QString line = QString::fromUtf8(pending.left(end));
                pending.remove(0, end + 1);
                Say(Perform(line));
            }
        });
        Say("operator ready");
    });
    waitForWindow->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartOperator)
