// SPDX-License-Identifier: MIT
#include "ui/Idioma.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <memory>

// Loads Qt's own catalogue for Brazilian Portuguese and installs it, which needs the application
// object to exist already.
bool TraduzDialogosPadrao(const QString& pasta) {
    auto traducoes = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!traducoes->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                         QStringLiteral("_"), pasta)) {
        return false;
    }
    // The application, as parent, deletes the translator, so the unique_ptr lets go here.
    return QCoreApplication::installTranslator(traducoes.release());
}
