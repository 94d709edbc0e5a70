// SPDX-License-Identifier: MIT
#pragma once
// The window speaks Portuguese (Brazil); Qt's own dialogs, the file dialog and the Yes and
// No buttons, are made to speak it too.

#include <QLibraryInfo>
#include <QString>

// Loads Qt's Portuguese (Brazil) translations from the folder into the running
// application. Without them (Debian's qt6-translations-l10n not installed) it changes
// nothing and returns false: Qt's texts then stay in English.
bool TraduzDialogosPadrao(
    const QString& pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
