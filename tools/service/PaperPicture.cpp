// SPDX-License-Identifier: MIT
#include "PaperPicture.h"

#include "PaperPreview.h"
#include "PrinterModel.h"
#include "ReceiptWriter.h"

#include <QGuiApplication>

#include <clocale>
#include <mutex>

namespace vaskor::service {

namespace {

std::mutex drawing;

// The renderer's fonts need a QGuiApplication; it is made on the first preview, so that a
// service nobody asks for one never loads Qt's platform. Qt sets the locale from the
// environment as it starts, which would change how the rest of the service reads and writes
// numbers: the locale in force before is put back.
void ensureApplication() {
    static QGuiApplication* application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        const std::string locale = std::setlocale(LC_ALL, nullptr);
        static int argc = 1;
        static char name[] = "vaskor-service";
        static char* argv[] = {name, nullptr};
        auto* made = new QGuiApplication(argc, argv); // lives as long as the service
        std::setlocale(LC_ALL, locale.c_str());
        return made;
    }();
    (void)application;
}

vp::PrinterModel modelOf(const PrinterInfo& printer) {
    if (printer.profile.empty()) {
        return vp::PrinterModel::Default();
    }
    // A [Perfil:NAME] of the settings file is not one the virtual printer plays: it draws
    // what it can of everything.
    const Result<vp::PrinterModel> model = vp::ModelOfProfile(printer.profile);
    return model ? model.Value() : vp::PrinterModel::Default();
}

} // namespace

std::string PaperPng(std::string_view bytes, const PrinterInfo& printer) {
    std::lock_guard lock(drawing);
    ensureApplication();
    const QImage paper = vp::PrintedPaper(bytes, printer.dots, modelOf(printer));
    const QByteArray png = vp::EncodePng(paper);
    return {png.constData(), std::size_t(png.size())};
}

} // namespace vaskor::service
