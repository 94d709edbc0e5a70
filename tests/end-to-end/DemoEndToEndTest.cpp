// SPDX-License-Identifier: MIT
// The program end to end: the real Vaskor_Demo and driver library, the operator pressing
// its buttons, the virtual printer over TCP or a pseudo-terminal, the paper read back.
#include "tests/end-to-end/DemoProcess.h"
#include "tests/virtual-printer/harness/BarcodeReader.h"
#include "tests/virtual-printer/harness/PrinterProcess.h"
#include "tests/virtual-printer/harness/Samples.h"

#include <gtest/gtest.h>

namespace vaskor::vp {
namespace {

using namespace test;

// Works the demo's window and checks what the virtual printer puts on paper or what the window
// shows. Each test runs once over TCP and once over a pseudo-terminal, with a fresh printer and
// demo. SetUp starts the printer first, because the demo's settings need its port value. The tests
// then send actions through Operate, and read back the receipt, the printer's status lines or the
// demo's labels.
class ProgramEndToEnd : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        printer_ = std::make_unique<PrinterProcess>(QStringList{"--pty", "--drawer-close-ms", "0"});
        ASSERT_TRUE(printer_->Ready()) << printer_->Errors().toStdString();
        const QString port = printer_->PortValue(GetParam());
        demo_ = std::make_unique<DemoProcess>(port);
        ASSERT_TRUE(demo_->Ready()) << demo_->Errors().toStdString();
    }

    // Performs the actions; none may fail or open a message box.
    void Operate(const QStringList& actions) {
        // A failed action returns from this helper and skips the remaining ones; a message box is
        // recorded as a failure, but the actions go on.
        for (const QString& action : actions) {
            QString error;
            const QStringList reported = demo_->Do(action, &error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            for (const QString& line : reported) {
                EXPECT_FALSE(line.startsWith("box ")) << line.toStdString();
            }
        }
    }

    // Declared before demo_, so it is destroyed after it: the demo closes while its printer still
    // exists.
    std::unique_ptr<PrinterProcess> printer_;
    std::unique_ptr<DemoProcess> demo_;
};

TEST_P(ProgramEndToEnd, EnviarPrintsTheTextWithItsAccentsAndCuts) {
    Operate({"set txtImpressao Impressão de teste: ação, pão", "choose cboCodePage 1",
             "check RBNegrito 1", "check RBSublinhado 1", "choose rdgGuilhotina 1",
             "click cmdEnviar"});
    const QString png = printer_->WaitForReceipt();
    ASSERT_FALSE(png.isEmpty());
    const std::string transcript = Transcript(png);
    // Only the first line is compared, since the transcript goes on with notes such as the cut.
    EXPECT_EQ(transcript.substr(0, transcript.find('\n')), "Impressão de teste: ação, pão");
    EXPECT_NE(transcript.find("full cut"), std::string::npos);
}

TEST_P(ProgramEndToEnd, ImprimirCodigoBarrasPrintsEverySymbologyReadably) {
    // The program's radio items, in order; QRCODE is item 7.
    const char* const items[] = {"CODABAR", "CODE128", "CODE39", "CODE93", "EAN13",
                                 "EAN8",    "ITF",     "QRCODE", "UPCA",   "UPCE"};
    // The index is both the radio item to choose and the position in items, so the two orders have
    // to agree.
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE(items[index]);
        Operate({QString("choose rdgCodigoBarra %1").arg(index), "click cmdCarregarDefault",
                 "choose rdgGuilhotina 1", "click cmdImprimeCodBarras"});
        const QString png = printer_->WaitForReceipt();
        ASSERT_FALSE(png.isEmpty());
        const std::string entryPoint = std::string("Vaskor_ImprimeCodigoBarras") + items[index];
        EXPECT_NE(Transcript(png).find("* " + entryPoint + " *"), std::string::npos) << "title box";
        QString expected;
        Reader reader = Reader::Zbar;
        if (index == 7) {
            // The operator answers "text edtCodigoBarras CONTENT"; section(' ', 2) drops the first
            // two words and keeps any spaces in the content. The QR Code is compared with what the
            // default button loaded, not with a sample.
            expected = demo_->Do("text edtCodigoBarras").value(0).section(' ', 2);
        } else {
            // Each item except QRCODE needs a sample of the same name, because the result is used
            // without a check. Its decoded text is what the reader should return, which may differ
            // from the data sent.
            const auto sample =
                std::find_if(kBarcodeSamples.begin(), kBarcodeSamples.end(),
                             [&](const auto& s) { return s.name == std::string(items[index]); });
            expected = QString::fromStdString(sample->decoded);
            reader = sample->reader;
        }
        QString error;
        // Comparing with a list of one also fails when the reader finds a second symbol on the
        // receipt.
        EXPECT_EQ(ReadBarcodes(png, reader, &error), QStringList{expected}) << error.toStdString();
    }
}

TEST_P(ProgramEndToEnd, LerInformacoesFollowsThePrinterState) {
    const QString green = "#008000", red = "#ff0000";
    struct Case {
        const char* control;
        const char* label;
        QString colour;
        const char* text;
    };
    // The printer keeps its state from one case to the next, so the order counts: "online" undoes
    // "offline" before the paper checks, and "paper-end off" clears the paper end before the
    // near-end case.
    const Case cases[] = {
        {"online", "lblOnLine", green, "On Line"},
        {"offline", "lblOnLine", red, "Off Line"},
        {"online", "lblFimdePapel", green, "Papel OK"},
        {"paper-end on", "lblFimdePapel", red, "Fim de papel"},
        {"paper-end off", "lblPoucoPapel", green, "Papel OK"},
        {"paper-near-end on", "lblPoucoPapel", red, "Pouco Papel"},
        {"drawer closed", "lblGaveta", green, "Gaveta Fechada"},
        {"drawer open", "lblGaveta", red, "Gaveta Aberta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        printer_->Control(c.control);
        // The click must wait for the printer's answer, or the demo could read the state from
        // before the change.
        ASSERT_TRUE(printer_->WaitForLine("ok"));
        Operate({"click cmdLeInfo"});
        // The whole report is compared, so name, colour and text must all match, as in "label
        // lblOnLine #ff0000 Off Line".
        EXPECT_EQ(demo_->Do(QString("label ") + c.label),
                  QStringList{QString("label %1 %2 %3").arg(c.label, c.colour, c.text)});
    }
}

TEST_P(ProgramEndToEnd, GavetaOpensTheDrawer) {
    Operate({"click cmdAcionaGaveta"});
    // The printer's own report shows that the pulse arrived; the label below then shows that the
    // demo reads the new state back.
    EXPECT_TRUE(printer_->WaitForLine("status on-line=1 paper-end=0 paper-near-end=0 drawer=open"));
    Operate({"click cmdLeInfo"});
    EXPECT_EQ(demo_->Do("label lblGaveta"), QStringList{"label lblGaveta #ff0000 Gaveta Aberta"});
}

// The parameter is passed to PortValue, where true picks the pseudo-terminal; the suffix names the
// transport in the test's name.
INSTANTIATE_TEST_SUITE_P(Transports, ProgramEndToEnd, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pty" : "Tcp"; });

} // namespace
} // namespace vaskor::vp
