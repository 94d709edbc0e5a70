// SPDX-License-Identifier: MIT
// [Servico] and [Origens] of VASKOR.INI.

#include "tools/service/ServiceSettings.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

namespace vaskor::service {
namespace {

using vaskor::test::TemporaryFolder;

// Settings text goes through a VASKOR.INI in a temporary folder made for each call, and the cases
// compare the parsed result field by field. Values that can't be used are expected as warnings
// while the rest of the file still counts. Origin normalising is also checked directly, without a
// file.
ServiceSettings read(const std::string& ini) {
    TemporaryFolder folder;
    vaskor::test::WriteFile(folder / "VASKOR.INI", ini);
    return ReadServiceSettings(folder.File("VASKOR.INI"));
}

TEST(ServiceSettings, DefaultsAndEveryPrinterOfPortas) {
    const ServiceSettings settings =
        read("[Portas]\nCOM1=tcp://127.0.0.1:9100\nCAIXA2=/dev/usb/lp0\n");
    EXPECT_EQ(settings.port, 9191);
    EXPECT_EQ(settings.printers, (std::vector<std::string>{"COM1", "CAIXA2"}));
    EXPECT_EQ(settings.keepDays, 7);
    EXPECT_EQ(settings.queueLimit, 10000u);
    EXPECT_TRUE(settings.origins.empty());
    EXPECT_TRUE(settings.warnings.empty());
    // Without [Portas], the printer the library prints to.
    EXPECT_EQ(read("[Sistema]\nPorta=COM3\n").printers, std::vector<std::string>{"COM3"});
}

TEST(ServiceSettings, KeysInAnyCaseAndBadValuesWarned) {
    const ServiceSettings settings =
        read("[servico]\nporta=9300\nIMPRESSORAS=CAIXA, COZINHA\nDiasGuardados=0\n"
             "GavetaPorMinuto=3 ; ao minuto\n");
    EXPECT_EQ(settings.port, 9300);
    EXPECT_EQ(settings.printers, (std::vector<std::string>{"CAIXA", "COZINHA"}));
    // Zero days is refused with a warning, so the default of 7 stays.
    EXPECT_EQ(settings.keepDays, 7);
    // The blank before the semicolon starts a comment, so only the 3 is read.
    EXPECT_EQ(settings.drawerPulsesPerMinute, 3);
    ASSERT_EQ(settings.warnings.size(), 1u);
    EXPECT_NE(settings.warnings[0].find("DiasGuardados"), std::string::npos);
}

TEST(ServiceSettings, OriginsAreNormalisedAndBadLinesLeftOut) {
    const ServiceSettings settings =
        read("[Origens]\nHTTPS://PDV.Exemplo.com.br/=imprimir,estado\n"
             "https://loja.exemplo.com.br:443=imprimir\nhttp://localhost:5173=estado\n"
             "ftp://x.exemplo=imprimir\nhttps://y.exemplo=tudo\nhttps://z.exemplo=\n");
    // Three of six lines stay: the ftp scheme, the unknown right tudo and the empty list of rights
    // each cost their line and add one warning.
    EXPECT_EQ(settings.origins.size(), 3u);
    EXPECT_EQ(settings.origins.at("https://pdv.exemplo.com.br").Text(), "imprimir,estado");
    // 443 is the default port of https, so the key drops it; 5173 is not the default of http and
    // stays.
    EXPECT_TRUE(settings.origins.contains("https://loja.exemplo.com.br"));
    EXPECT_TRUE(settings.origins.contains("http://localhost:5173"));
    EXPECT_EQ(settings.warnings.size(), 3u);
}

TEST(ServiceSettings, OriginsAsBrowsersSendThem) {
    EXPECT_EQ(NormalizeOrigin("https://a.b:8443"), "https://a.b:8443");
    EXPECT_EQ(NormalizeOrigin("http://a.b:80"), "http://a.b");
    EXPECT_EQ(NormalizeOrigin("http://[::1]:8080"), "http://[::1]:8080");
    // Browsers send null for an opaque origin; the others lack a scheme or host, or carry a path
    // or a blank.
    for (const char* bad : {"null", "", "https://", "https://a.b/caixa", "https://a b", "a.b"}) {
        EXPECT_FALSE(NormalizeOrigin(bad)) << bad;
    }
}

} // namespace
} // namespace vaskor::service
