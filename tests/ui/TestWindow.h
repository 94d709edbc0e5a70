// SPDX-License-Identifier: MIT
#pragma once
// A window for one test: its settings live in fresh temporary folders and the recording
// driver starts with no calls.

#include "tests/ui/RecordingDriver.h"
#include "ui/Vaskor.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Executable, system, Windows and example folders inside one temporary folder.
struct SettingsFolders {
    QTemporaryDir root;

    QString executable() const { return root.filePath("exe"); }
    QString system() const { return root.filePath("sys"); }
    QString windows() const { return root.filePath("win"); }
    QString examples() const { return root.filePath("examples/sat"); }
    PastasConfiguracao pastas() const;
    // Creates the four folders (a missing folder is what refuses writes, even to root).
    void create() const;
};

struct TestWindow {
    SettingsFolders folders;
    std::unique_ptr<TForm1> form;

    TestWindow();
};

// The recorded calls as Qt strings, for QCOMPARE.
QStringList recordedCalls();

// A recorded call of a text entry point, as the recording shows it.
QString textCall(const char* entryPoint, const QString& text);

// The feed block of four CR LF pairs.
QString feedBlock();
