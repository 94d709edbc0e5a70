// SPDX-License-Identifier: MIT
// Jobs through the real service to virtual printers: each kind printed and read back, the
// printers' status, a job waiting for its printer, expiry, cancel, reprint, idempotency.

#include "support/Base64.h"
#include "tests/common/TestImages.h"
#include "tests/service/ServiceHarness.h"
#include "tests/virtual-printer/harness/BarcodeReader.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace vaskor::service::test {
namespace {

using vp::test::ReadBarcodes;
using vp::test::Reader;
using vp::test::Transcript;
using namespace std::string_literals;

// Runs the whole path of a job: a Shop starts the service with virtual printers, a token submits
// JSON over HTTP, the job is polled until it reaches a state, and the receipt the printer produced
// is read back as text or barcodes. Most tests use the Jobs fixture with its single printer CAIXA;
// those that need other printers or settings build their own Shop. Tests steer the printer off
// line or out of paper before submitting, so that a job is certain to be held, and restore it to
// see what comes out. Receipts are taken one after the other, so a test must collect an earlier
// one before it looks at the next.
const std::string kCut = "\x1D\x56\x00"s; // GS V 0

std::string fileText(const std::string& path) {
    return vaskor::test::ReadFile(path);
}

// Gives the first group in parentheses, not the whole match, and an empty string when nothing
// matches; a pattern without a group would also give an empty string.
std::string firstMatch(const std::string& text, const std::string& pattern) {
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
}

class Jobs : public testing::Test {
  protected:
    // Has the raw and drawer scopes as well, because the tests send those kinds. token_ is
    // declared after shop_, since the shop must be running to issue it.
    Jobs() : token_(shop_.Token("balcao", "imprimir,estado,bruto,gaveta")) {}

    // Queued, printed, and the receipt the printer saved.
    QString print(const Json& job) {
        const Answer answer = shop_.Submit(token_, job);
        EXPECT_EQ(answer.status, 202) << answer.body;
        // "failed" is waited for too, so a failing job ends the wait at once and its JSON tells
        // why.
        const Json done =
            shop_.WaitForState(token_, answer.JsonBody().value("id", ""), {"printed", "failed"});
        EXPECT_EQ(done.value("state", ""), "printed") << done.dump();
        // Takes one receipt off the printer, which tests rely on even when they ignore the return
        // value.
        return shop_.Printer().WaitForReceipt();
    }
    // Leaves the receipt alone, for jobs that do not complete one or where only the final state
    // matters.
    Json submitAndWait(const Json& job, const std::vector<std::string>& states) {
        const Answer answer = shop_.Submit(token_, job);
        EXPECT_EQ(answer.status, 202) << answer.body;
        return shop_.WaitForState(token_, answer.JsonBody().value("id", ""), states);
    }

    Shop shop_;
    std::string token_;
};

TEST_F(Jobs, TextAndRawBytesPrintAndAreCut) {
    ASSERT_TRUE(shop_.Service().Running()) << shop_.Service().Errors();
    EXPECT_EQ(
        shop_.Submit(token_, {{"kind", "text"}, {"text", "Promoção de Março"}, {"bold", true}})
            .status,
        202);
    // The text job has no cut of its own; the cut sent after it completes the receipt, which
    // therefore holds both.
    const QString text = print({{"kind", "cut"}});
    EXPECT_NE(Transcript(text).find("Promoção de Março"), std::string::npos) << Transcript(text);
    EXPECT_NE(Transcript(text).find("full cut"), std::string::npos);
    // kCut ends in a zero byte, kept by the s suffix of its literal; from a plain literal only two
    // of its three bytes would be sent, and the command would be incomplete.
    const QString raw = print({{"kind", "raw"}, {"data", EncodeBase64("LINHA BRUTA\n" + kCut)}});
    EXPECT_NE(Transcript(raw).find("LINHA BRUTA"), std::string::npos) << Transcript(raw);
}

TEST_F(Jobs, AReceiptLineDocumentPrintsWithItsCode) {
    const QString receipt =
        print({{"kind", "receiptline"},
               {"document", "^^Recibo\nCafé | 2,50\n{code:7891234567895;option:ean}\n"}});
    EXPECT_NE(Transcript(receipt).find("Recibo"), std::string::npos) << Transcript(receipt);
    EXPECT_NE(Transcript(receipt).find("Café"), std::string::npos);
    QString error;
    // The code must be valid to be read back: for 789123456789 the weighted sum is 36 + 3 x 33 =
    // 135, so the check digit is 5.
    EXPECT_TRUE(ReadBarcodes(receipt, Reader::Zbar, &error).contains("7891234567895"))
        << error.toStdString();
}

TEST(ReceiptLineCommands, AreTheirOwnBytesAndTakeTheRawScopeWhereTheSettingsSendThem) {
    Shop shop({{"CAIXA", {}}}, "", "ReceiptLineComandos=1\n"); // in [Impressora]
    const Json job = {{"kind", "receiptline"}, {"document", "{command:\u001b@}\nTexto\n"}};
    // The same document is sent twice and only the token differs: without "bruto" it gets 403 and
    // the detail names the missing scope, with it the job is accepted.
    const Answer refused = shop.Submit(shop.Token("pagina", "imprimir"), job);
    EXPECT_EQ(refused.status, 403) << refused.body;
    EXPECT_NE(refused.JsonBody().value("detail", "").find("bruto"), std::string::npos);
    EXPECT_EQ(shop.Submit(shop.Token("programa", "imprimir,bruto"), job).status, 202);
}

TEST_F(Jobs, APictureIsPrintedAtItsSize) {
    // Every pixel is opaque and the colours stay within a byte: x reaches 199 and y * 3 reaches
    // 237.
    const std::string png = vaskor::test::PngBytes(vaskor::test::RgbaPng(200, 80, [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(x), uint8_t(y * 3), 0, 255};
    }));
    const Json picture =
        submitAndWait({{"kind", "image"}, {"data", EncodeBase64(png)}}, {"printed", "failed"});
    EXPECT_EQ(picture.value("state", ""), "printed") << picture.dump();
    // The picture alone completes no receipt, so this cut does. The width comes from centring:
    // (576 - 200) / 2 = 188 dots of margin plus 200 make 388, rounded up to whole bytes 49 x 8 =
    // 392.
    const QString receipt = print({{"kind", "cut"}, {"partial", true}});
    // Centred on the 576 dots: the raster starts at the left margin.
    EXPECT_NE(Transcript(receipt).find("[raster image 392 x 80 dots]"), std::string::npos)
        << Transcript(receipt);
    EXPECT_NE(Transcript(receipt).find("partial cut"), std::string::npos);
}

TEST_F(Jobs, FiscalReceiptsPrintWithCodesThatReadBack) {
    const std::string nfce = fileText(NFCE_EXAMPLES_DIR "/autorizada.xml");
    const QString danfe = print({{"kind", "nfce"}, {"xml", nfce}});
    QString error;
    // Skips a CDATA opening if there is one and stops at the next "<" or "]", which leaves the
    // bare address the printed code must hold.
    const std::string qr = firstMatch(nfce, "<qrCode>(?:<!\\[CDATA\\[)?([^<\\]]+)");
    // An empty match would make the search below meaningless, so the test stops here.
    ASSERT_FALSE(qr.empty());
    EXPECT_TRUE(ReadBarcodes(danfe, Reader::Zbar, &error).contains(QString::fromStdString(qr)))
        << error.toStdString();
    EXPECT_NE(Transcript(danfe).find("Documento Auxiliar da Nota Fiscal"), std::string::npos);

    const std::string sat = fileText(SAT_EXAMPLES_DIR "/venda-completa.xml");
    const QString extract = print({{"kind", "sat"}, {"xml", sat}, {"summary", true}});
    const std::string key = firstMatch(sat, "Id=\"CFe([0-9]{44})\"");
    ASSERT_EQ(key.size(), 44u);
    const QStringList read = ReadBarcodes(extract, Reader::Zbar, &error);
    // The printed code holds more than the key, so only its start is compared; the "|" makes sure
    // the key ends there.
    EXPECT_TRUE(std::ranges::any_of(read, [&](const QString& code) {
        return code.startsWith(QString::fromStdString(key) + "|");
    })) << read.join("\n").toStdString();
}

TEST_F(Jobs, DataThePrinterCannotTakeIsRefusedBeforeItIsQueued) {
    struct Case {
        Json job;
        const char* says;
    };
    // An empty "says" is found in any detail, so those rows check only the status and the content
    // type.
    const Case cases[] = {
        {{{"kind", "nfce"}, {"xml", fileText(NFCE_EXAMPLES_DIR "/bad/chave-dv-errado.xml")}},
         "digito"},
        {{{"kind", "nfce"}, {"xml", "<nfeProc"}}, ""},
        {{{"kind", "sat"}, {"xml", ""}}, ""},
        {{{"kind", "image"}, {"data", EncodeBase64("not a picture")}}, ""},
        {{{"kind", "text"}, {"text", "x"}, {"table", 1252}}, "tabela"},
        {{{"kind", "raw"}, {"data", ""}}, "vazio"},
        {{{"kind", "receiptline"}, {"document", "{code:123;option:ean,nohri}"}}, ""},
    };
    for (const Case& c : cases) {
        const Answer answer = shop_.Submit(token_, c.job);
        EXPECT_EQ(answer.status, 422) << c.job.dump().substr(0, 80);
        EXPECT_EQ(answer.Header("Content-Type"), "application/problem+json");
        EXPECT_NE(answer.JsonBody().value("detail", "").find(c.says), std::string::npos)
            << answer.body;
    }
    // A refused job must leave no trace, not even as failed, so the token's list is still empty
    // after all the cases.
    const Json jobs = shop_.Get(token_, "/v1/jobs").JsonBody();
    EXPECT_TRUE(jobs.empty()) << jobs.dump();
}

TEST_F(Jobs, ADrawerPulseIsSentOnceAndThePrinterSaysTheDrawerOpened) {
    const Json done = submitAndWait({{"kind", "drawer"}}, {"printed", "failed"});
    EXPECT_EQ(done.value("state", ""), "printed") << done.dump();
    // The status is stored with the job itself, so the opened drawer is seen without asking the
    // printer again.
    EXPECT_EQ(done["printerStatus"].value("drawerOpen", false), true) << done.dump();
}

TEST(PrinterStatus, OnLinePaperEndAndUnreachable) {
    // Two virtual printers, one of them started without paper, and a third that is only an address
    // where the test expects no answer.
    Shop shop({{"CAIXA", {}}, {"COZINHA", {"--paper-end"}}}, "BALCAO=tcp://127.0.0.1:1\n");
    const std::string token = shop.Token("monitor", "estado");
    const Json online = shop.Get(token, "/v1/printers/CAIXA/status").JsonBody();
    // Compares the whole object, so a field added to or dropped from the status also fails here.
    EXPECT_EQ(online, (Json{{"reachable", true},
                            {"online", true},
                            {"paperEnd", false},
                            {"paperLow", false},
                            {"drawerOpen", false},
                            {"detail", "Impressora on line"}}));
    // Asked for in lower case: printer names match without regard to case. No paper also reports
    // low paper.
    const Json paperEnd = shop.Get(token, "/v1/printers/cozinha/status").JsonBody();
    EXPECT_EQ(paperEnd.value("paperEnd", false), true) << paperEnd.dump();
    EXPECT_EQ(paperEnd.value("paperLow", false), true);
    const Json unreachable = shop.Get(token, "/v1/printers/BALCAO/status").JsonBody();
    EXPECT_EQ(unreachable.value("reachable", true), false) << unreachable.dump();
    // Null, not false: an unreachable printer's state is unknown, and clients must be able to tell
    // the two apart.
    EXPECT_TRUE(unreachable["online"].is_null());
    EXPECT_NE(unreachable.value("detail", "").find("BALCAO"), std::string::npos);

    const Json printers = shop.Get(token, "/v1/printers").JsonBody();
    ASSERT_EQ(printers.size(), 3u) << printers.dump();
    // The list comes sorted by name, so BALCAO precedes CAIXA at index 1, whose 576 dots over 48
    // columns give 12 dots a character.
    EXPECT_EQ(printers[0].value("name", ""), "BALCAO");
    EXPECT_EQ(printers[1].value("columns", 0), 48);
    EXPECT_EQ(printers[1].value("dots", 0), 576);
    EXPECT_EQ(printers[1].value("profile", ""), "epson");
    EXPECT_EQ(shop.Get(token, "/v1/printers/NENHUMA/status").status, 404);
}

TEST_F(Jobs, AJobWaitsWhileItsPrinterIsOffLineAndPrintsWhenItComesBack) {
    // Must come before the submits, or the first job could print before the printer goes off line.
    shop_.Printer().Control("offline");
    const Answer first = shop_.Submit(token_, {{"kind", "text"}, {"text", "primeiro"}});
    const Answer second = shop_.Submit(token_, {{"kind", "cut"}});
    const Json waiting = shop_.WaitForState(token_, first.JsonBody()["id"], {"waiting"});
    EXPECT_EQ(waiting.value("state", ""), "waiting") << waiting.dump();
    EXPECT_NE(waiting.value("detail", "").find("off line"), std::string::npos);
    EXPECT_EQ(waiting["printerStatus"].value("online", true), false);
    EXPECT_EQ(shop_.Get(token_, "/v1/jobs/" + second.JsonBody()["id"].get<std::string>())
                  .JsonBody()
                  .value("position", 0),
              2); // behind the one that waits
    shop_.Printer().Control("online");
    // Waiting for the second job is enough: it stands behind the first, so once it is printed the
    // first has been as well.
    const Json printed = shop_.WaitForState(token_, second.JsonBody()["id"], {"printed"});
    EXPECT_EQ(printed.value("state", ""), "printed");
    const QString receipt = shop_.Printer().WaitForReceipt();
    EXPECT_NE(Transcript(receipt).find("primeiro"), std::string::npos);
    // The first attempt ended in waiting and a later one printed. The number is a minimum because
    // the service may have tried again in between.
    EXPECT_GE(shop_.Get(token_, "/v1/jobs/" + first.JsonBody()["id"].get<std::string>())
                  .JsonBody()
                  .value("attempts", 0),
              2);
}

TEST_F(Jobs, AJobNotPrintedInItsTimeExpiresAndNeverPrints) {
    // Without paper the job cannot print, so its one second runs out while it is still in the
    // queue.
    shop_.Printer().Control("paper-end on");
    const Answer answer = shop_.Submit(
        token_, {{"kind", "raw"}, {"expiresIn", 1}, {"data", EncodeBase64("EXPIRADO\n" + kCut)}});
    const Json expired = shop_.WaitForState(token_, answer.JsonBody()["id"], {"expired"});
    EXPECT_EQ(expired.value("state", ""), "expired") << expired.dump();
    shop_.Printer().Control("paper-end off");
    // The expired job carried its own cut. Had it been sent late, its text would come out in the
    // first receipt collected here.
    const QString later = print({{"kind", "raw"}, {"data", EncodeBase64("DEPOIS\n" + kCut)}});
    EXPECT_EQ(Transcript(later).find("EXPIRADO"), std::string::npos) << Transcript(later);
    EXPECT_NE(Transcript(later).find("DEPOIS"), std::string::npos);
}

TEST_F(Jobs, AJobIsCanceledWhileItWaitsAndNotOnceItPrinted) {
    shop_.Printer().Control("offline");
    const Answer waiting =
        shop_.Submit(token_, {{"kind", "raw"}, {"data", EncodeBase64("CANCELADO\n" + kCut)}});
    const std::string id = waiting.JsonBody()["id"];
    // Cancels only once the job has been tried and is waiting, not in the moment it is being sent.
    shop_.WaitForState(token_, id, {"waiting"});
    const Answer canceled = Send(shop_.Port(), "DELETE", "/v1/jobs/" + id, Bearer(token_));
    EXPECT_EQ(canceled.status, 200) << canceled.body;
    EXPECT_EQ(canceled.JsonBody().value("state", ""), "canceled");
    shop_.Printer().Control("online");
    const QString later = print({{"kind", "raw"}, {"data", EncodeBase64("OUTRO\n" + kCut)}});
    EXPECT_EQ(Transcript(later).find("CANCELADO"), std::string::npos) << Transcript(later);
    // The canceled job is not counted as printed, so the one entry is OUTRO; trying to cancel that
    // one is a conflict, 409.
    const Json list = shop_.Get(token_, "/v1/jobs?state=printed").JsonBody();
    ASSERT_EQ(list.size(), 1u);
    const Answer again = Send(shop_.Port(), "DELETE",
                              "/v1/jobs/" + list[0]["id"].get<std::string>(), Bearer(token_));
    EXPECT_EQ(again.status, 409) << again.body;
}

TEST_F(Jobs, AReprintIsANewJobOfTheSameContent) {
    // Also collects the first receipt, so the one read at the end belongs to the reprint. It is
    // the only job so far, hence index 0 below.
    print({{"kind", "raw"}, {"data", EncodeBase64("SEGUNDA VIA\n" + kCut)}});
    const std::string id = shop_.Get(token_, "/v1/jobs").JsonBody()[0]["id"];
    const Answer reprint = Send(shop_.Port(), "POST", "/v1/jobs/" + id + "/reprint",
                                Bearer(token_, {{"Content-Type", "application/json"}}));
    ASSERT_EQ(reprint.status, 202) << reprint.body;
    const Json done = shop_.WaitForState(token_, reprint.JsonBody()["id"], {"printed"});
    // The new job has its own id and points back to the original through reprintOf.
    EXPECT_EQ(done.value("reprintOf", ""), id);
    EXPECT_NE(Transcript(shop_.Printer().WaitForReceipt()).find("SEGUNDA VIA"), std::string::npos);
}

TEST_F(Jobs, TheSameIdempotencyKeyGivesTheSameJobOnce) {
    shop_.Printer().Control("offline"); // nothing prints meanwhile
    const Json job = {{"kind", "raw"}, {"data", EncodeBase64("VENDA 42\n" + kCut)}};
    const Answer first = shop_.Submit(token_, job, "CAIXA", {{"Idempotency-Key", "venda-42"}});
    const Answer again = shop_.Submit(token_, job, "CAIXA", {{"Idempotency-Key", "venda-42"}});
    // 202 tells the client a job was created, 200 that the key was already known and the existing
    // job is returned.
    EXPECT_EQ(first.status, 202);
    EXPECT_EQ(again.status, 200) << again.body;
    EXPECT_EQ(again.JsonBody()["id"], first.JsonBody()["id"]);
    // The same key with another body must not quietly return the old job, since the client would
    // believe the cut was accepted.
    const Answer other =
        shop_.Submit(token_, {{"kind", "cut"}}, "CAIXA", {{"Idempotency-Key", "venda-42"}});
    EXPECT_EQ(other.status, 409) << other.body;
    shop_.Printer().Control("online");
    shop_.WaitForState(token_, first.JsonBody()["id"], {"printed"});
    const QString receipt = shop_.Printer().WaitForReceipt();
    EXPECT_EQ(shop_.Get(token_, "/v1/jobs").JsonBody().size(), 1u);
    // Compares the complete transcript: a second print of the sale or the refused cut would add
    // lines to it.
    EXPECT_EQ(Transcript(receipt), "VENDA 42\n---------- full cut ----------\n");
}

TEST_F(Jobs, CopiesPrintAsOneJob) {
    const Json done = submitAndWait(
        {{"kind", "raw"}, {"copies", 2}, {"data", EncodeBase64("VIA\n" + kCut)}}, {"printed"});
    EXPECT_EQ(done.value("copiesPrinted", 0), 2);
    // The data ends in a cut and is sent once for each copy, so the two copies come out as two
    // receipts.
    EXPECT_NE(Transcript(shop_.Printer().WaitForReceipt()).find("VIA"), std::string::npos);
    EXPECT_NE(Transcript(shop_.Printer().WaitForReceipt()).find("VIA"), std::string::npos);
}

TEST_F(Jobs, ListsFilterByStateAndPrinterNewestFirst) {
    // Each job is printed before the next is sent, which fixes the order and keeps their creation
    // times apart.
    for (const char* line : {"A", "B", "C"}) {
        submitAndWait({{"kind", "raw"}, {"data", EncodeBase64(std::string(line) + "\n" + kCut)}},
                      {"printed"});
    }
    // Three jobs match and the limit leaves two. The printer's name is in lower case here too.
    const Json list = shop_.Get(token_, "/v1/jobs?printer=caixa&state=printed&limit=2").JsonBody();
    ASSERT_EQ(list.size(), 2u) << list.dump();
    // Compared as text, which follows time only as long as the timestamps have a fixed width with
    // the largest unit first.
    EXPECT_GT(list[0].value("createdAt", ""), list[1].value("createdAt", ""));
    // An unknown state and a limit of zero are errors, not an empty list, so a misspelt filter is
    // noticed.
    EXPECT_EQ(shop_.Get(token_, "/v1/jobs?state=lost").status, 400);
    EXPECT_EQ(shop_.Get(token_, "/v1/jobs?limit=0").status, 400);
}

TEST(Lifecycle, SighupReadsTheSettingsAgainAndSigtermStopsCleanly) {
    Shop shop;
    const std::string token = shop.Token("monitor", "estado");
    ASSERT_EQ(shop.Get(token, "/v1/printers").JsonBody().size(), 1u);
    std::string ini = vaskor::test::ReadFile(shop.IniPath());
    // The 9 is the length of "[Portas]\n", so the new printer goes in as the first line of that
    // section. The file must contain the section, or the position would be wrong.
    ini.insert(ini.find("[Portas]\n") + 9, "COZINHA=tcp://127.0.0.1:1\n");
    vaskor::test::WriteFile(shop.IniPath(),
                            ini + "[Origens]\nhttps://nova.exemplo.com.br=estado\n");
    // The file must be written before the signal, because the signal is what makes the service
    // read it.
    shop.Service().Hangup();
    Json printers;
    // The signal brings no answer, so the list is asked for every 100 ms, for at most 10 seconds.
    // printers starts as null, whose size is 0, so at least one request is made.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         printers.size() != 2 && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        printers = shop.Get(token, "/v1/printers").JsonBody();
    }
    EXPECT_EQ(printers.size(), 2u) << printers.dump();
    // An origin listed in the settings counts as paired without a pairing, which shows that this
    // section was read again too.
    EXPECT_EQ(Send(shop.Port(), "GET", "/v1/hello", {{"Origin", "https://nova.exemplo.com.br"}})
                  .JsonBody()
                  .value("paired", false),
              true);
    // Exit status 0 and the "stopped" message together tell an orderly stop from a process ended
    // by the signal itself.
    EXPECT_EQ(shop.Service().Terminate(), 0);
    EXPECT_NE(shop.Service().Errors().find("stopped"), std::string::npos);
}

} // namespace
} // namespace vaskor::service::test
