// SPDX-License-Identifier: MIT
// The DANFE as one print job: every copy a whole receipt with its cut, or nothing at all.
#include "framework/fiscal/nfce/DanfeNfce.h"
#include "framework/fiscal/formats/FiscalFormat.h"
#include "tests/framework/fiscal/nfce/NfceTestSupport.h"

#include "tests/framework/receipt/LayoutTestSupport.h"

#include <gtest/gtest.h>

namespace vaskor::nfce {
namespace {

using namespace nfce_test;

// Takes BuildDanfe through to the bytes for the printer and checks them as a string: how many cuts
// they hold, which copy marks they carry, how they begin and end, and the QR command. jobOf goes
// from an example file to bytes, and cutsIn counts the receipts by their cuts. A refusal comes
// back as a failed Result with its reason. kCut is given its length because its last byte is zero,
// where a plain C string would end.
const std::string kCut("\x1DVA\0", 4);

size_t cutsIn(const std::string& bytes) {
    size_t cuts = 0;
    for (size_t at = bytes.find(kCut); at != std::string::npos; at = bytes.find(kCut, at + 1)) {
        ++cuts;
    }
    return cuts;
}

std::string jobOf(const std::string& example, int contingencyCopies,
                  DanfeKind kind = DanfeKind::Complete) {
    const Result<std::string> job = receipt::test::BytesOf(
        BuildDanfe(Example(example).string(), kind,
                   {.paper = PaperGeometry(48), .contingencyCopies = contingencyCopies}));
    EXPECT_TRUE(job) << job.Reason();
    // A failed job becomes an empty text, so the calling test goes on without reading a missing
    // value.
    return job ? job.Value() : std::string();
}

TEST(DanfeNfce, PendingContingencyPrintsTheCopiesTheSettingsAsk) {
    const std::string two = jobOf("contingencia.xml", 2);
    EXPECT_EQ(cutsIn(two), 2u);
    EXPECT_NE(two.find("Via consumidor"), std::string::npos);
    // "Via do Estabelecimento" in PC850 bytes: the letters are plain ASCII.
    EXPECT_GT(two.find("Via do Estabelecimento"), two.find("Via consumidor"));
    // ESC @ resets the printer, so the job does not depend on settings left by an earlier one; the
    // reset after the last cut does the same for the next job.
    EXPECT_TRUE(two.starts_with("\x1B@"));
    EXPECT_TRUE(two.ends_with(kCut + "\x1B@"));
    const std::string one = jobOf("contingencia.xml", 1);
    EXPECT_EQ(cutsIn(one), 1u);
    EXPECT_EQ(one.find("Via "), std::string::npos);
    EXPECT_EQ(cutsIn(jobOf("contingencia-autorizada.xml", 2)), 1u);
    // Two copies are asked for, but a sale that is not a pending contingency still prints once.
    EXPECT_EQ(cutsIn(jobOf("autorizada.xml", 2)), 1u);
}

TEST(DanfeNfce, TheQrCodeIsSentAsTheXmlHoldsIt) {
    const NfceDocument doc = ReadDocument(Example("v3-offline.xml"));
    // A payload this long needs the second length byte, so both halves of the length below are put
    // to the test.
    ASSERT_GT(doc.qrCode.size(), 450u);
    // GS ( k: store the data (function 80), then print it.
    const std::string store = std::string("\x1D(k", 3) +
                              static_cast<char>((doc.qrCode.size() + 3) % 256) +
                              static_cast<char>((doc.qrCode.size() + 3) / 256) + "1P0" + doc.qrCode;
    EXPECT_NE(jobOf("v3-offline.xml", 2, DanfeKind::Summary).find(store), std::string::npos);
}

TEST(DanfeNfce, ARefusedFileOrPaperGivesNoBytes) {
    const Result<receipt::Job> refused =
        BuildDanfe(Example("bad/rejeitada.xml").string(), DanfeKind::Complete,
                   {.paper = PaperGeometry(48), .contingencyCopies = 2});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Reason(), "Protocolo rejeitado (cStat 204: Rejeicao: Duplicidade de NF-e)");
    // A QR Code of 1000 characters cannot be read off 58 mm paper: neither copy is sent.
    const std::string pending = ReadFile(Example("contingencia.xml"));
    const std::string hash = "2F62ADBF8347DF4E06612F2431F3F81593BED162";
    const size_t longer = 1000 - ReadDocument(Example("contingencia.xml")).qrCode.size();
    const NfceDocument doc =
        ParseDocument(ReplaceAll(pending, hash, hash + std::string(longer, 'F')));
    // The wide paper takes the lengthened document, so the failure below comes from the paper
    // alone.
    EXPECT_TRUE(
        BuildDanfe(doc, DanfeKind::Complete, {.paper = PaperGeometry(48), .contingencyCopies = 2}));
    EXPECT_FALSE(
        BuildDanfe(doc, DanfeKind::Complete, {.paper = PaperGeometry(32), .contingencyCopies = 2}));
}

} // namespace
} // namespace vaskor::nfce
