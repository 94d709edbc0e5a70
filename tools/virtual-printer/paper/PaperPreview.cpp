// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/PaperPreview.h"

#include "tools/virtual-printer/paper/ReceiptWriter.h"
#include "tools/virtual-printer/parser/EscPosParser.h"

#include <QGuiApplication>

#include <clocale>
#include <cstring>
#include <mutex>
#include <vector>

namespace vaskor::vp {

namespace {

QImage stacked(const std::vector<QImage>& pieces) {
    int height = 0;
    for (const QImage& piece : pieces) {
        height += piece.height();
    }
    QImage paper(pieces.front().width(), height, QImage::Format_Grayscale8);
    int y = 0;
    for (const QImage& piece : pieces) {
        for (int row = 0; row < piece.height(); ++row, ++y) {
            std::memcpy(paper.scanLine(y), piece.constScanLine(row),
                        std::size_t(piece.bytesPerLine()));
        }
    }
    return paper;
}

// The renderer's fonts need a QGuiApplication. Qt sets the locale from the environment as it
// starts, which would change how the rest of the program reads and writes numbers: the
// locale in force before is put back.
void ensureApplication() {
    if (QGuiApplication::instance()) {
        return;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    static int argc = 1;
    static char name[] = "vaskor";
    static char* argv[] = {name, nullptr};
    // What Qt says as it starts (no XDG_RUNTIME_DIR for a service) is nothing for the user.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    new QGuiApplication(argc, argv); // lives as long as the program
    qInstallMessageHandler(previous);
    std::setlocale(LC_ALL, locale.c_str());
}

PrinterModel modelOf(std::string_view profile) {
    const Result<PrinterModel> model =
        profile.empty() ? Result<PrinterModel>(PrinterModel::Default()) : ModelOfProfile(profile);
    return model ? model.Value() : PrinterModel::Default();
}

} // namespace

QImage PrintedPaper(std::string_view bytes, int paperWidth, const PrinterModel& model) {
    PaperRenderer renderer(paperWidth, {}, model);
    std::vector<QImage> pieces;
    int height = 0;
    const auto keep = [&](const Receipt& receipt) {
        if (height < kTallestPreview) {
            pieces.push_back(receipt.ToImage());
            height += pieces.back().height();
        }
    };
    renderer.onReceiptCut = keep;
    EscPosParser parser([&](const Command& command, std::string_view) { renderer.Print(command); });
    parser.Feed(bytes);
    if (renderer.HasContent() || pieces.empty()) {
        keep(renderer.TakeUncutReceipt());
    }
    return stacked(pieces);
}

std::string PreviewPng(std::string_view bytes, int paperWidth, std::string_view profile) {
    static std::mutex drawing;
    std::lock_guard lock(drawing);
    ensureApplication();
    const QByteArray png = EncodePng(PrintedPaper(bytes, paperWidth, modelOf(profile)));
    return {png.constData(), std::size_t(png.size())};
}

} // namespace vaskor::vp
