// SPDX-License-Identifier: MIT
// Port values as [Portas] writes them, read by the kind their form names.

#include "framework/ports/PortTarget.h"
#include "framework/ports/Ports.h"

#include <gtest/gtest.h>

namespace vaskor {
namespace {

// Checks pure text conversions, with no port opened: tables of settings values go through
// ParsePortValue, and COM names go to serial device paths and back. Accepted rows are compared
// field by field with the parsed target, while refused rows must carry a SettingsWrong cause or,
// for COM names and device paths, yield no value. The parsing tests pass /etc/vaskor as the
// folder, which matters only for a relative file path. Each row streams its input into the failure
// message, so a broken row can be told from its neighbours.
TEST(PortValue, ValuesOfThePortsSection) {
    struct Case {
        std::string value;
        bool ok;
        std::string_view kind;
        // Compared with host in tcp rows and with path in the others; refused rows leave it empty
        // because it is not looked at.
        std::string pathOrHost;
        uint16_t port;
    };
    // A tcp value without a port gets 9100, and a written port must lie within 1 to 65535, so 0
    // and 65536 are both refused. The relative papel.bin is resolved against the folder given to
    // the parser, hence /etc/vaskor/papel.bin.
    const std::vector<Case> cases = {
        {"/dev/ttyUSB0", true, kDeviceScheme, "/dev/ttyUSB0", 0},
        {"/dev/usb/lp0", true, kDeviceScheme, "/dev/usb/lp0", 0},
        {"tcp://192.168.0.50:9100", true, kTcpScheme, "192.168.0.50", 9100},
        {"tcp://impressora", true, kTcpScheme, "impressora", 9100},
        {"TCP://impressora:4000", true, kTcpScheme, "impressora", 4000},
        {"tcp://[::1]:9101", true, kTcpScheme, "::1", 9101},
        {"tcp://[::1]", true, kTcpScheme, "::1", 9100},
        {"arquivo:/tmp/papel.bin", true, kFileScheme, "/tmp/papel.bin", 0},
        {"arquivo:papel.bin", true, kFileScheme, "/etc/vaskor/papel.bin", 0},
        {"tcp://impressora:", false, kTcpScheme, "", 0},
        {"tcp://impressora:0", false, kTcpScheme, "", 0},
        {"tcp://impressora:65536", false, kTcpScheme, "", 0},
        {"tcp://impressora: 91", false, kTcpScheme, "", 0},
        {"tcp://:9100", false, kTcpScheme, "", 0},
        {"tcp://[::1", false, kTcpScheme, "", 0},
        {"arquivo:", false, kFileScheme, "", 0},
        {"ttyUSB0", false, kDeviceScheme, "", 0},
    };
    for (const Case& c : cases) {
        const Result<PortTarget> target = ParsePortValue(c.value, "/etc/vaskor");
        // Must stop the test on a mismatch: the lines below read either the error or the target,
        // and only one of them exists.
        ASSERT_EQ(target.Ok(), c.ok) << c.value;
        if (!c.ok) {
            EXPECT_EQ(target.Error().cause, Cause::SettingsWrong) << c.value;
            EXPECT_FALSE(target.Reason().empty()) << c.value;
            continue;
        }
        EXPECT_EQ(target->scheme, c.kind) << c.value;
        EXPECT_EQ(c.kind == kTcpScheme ? target->host : target->path, c.pathOrHost) << c.value;
        if (c.kind == kTcpScheme) {
            EXPECT_EQ(target->tcpPort, c.port) << c.value;
        }
    }
}

// Without its brackets an IPv6 address cannot be told from a host and a port ("fe80::1" read
// as host "fe80:", port 1): it is refused, and the reply gives the bracketed form.
TEST(PortValue, AnIpv6AddressWithoutBracketsIsRefusedWithTheBracketedForm) {
    // In the second value the final 9100 could be a port or the last group of the address. The
    // suggested form takes all of it as address and appends the default port, giving
    // [2001:db8::7:9100]:9100.
    const std::pair<std::string, std::string> cases[] = {
        {"tcp://fe80::1", "Endereco IPv6 sem colchetes: tcp://fe80::1; use tcp://[fe80::1]:9100"},
        {"tcp://2001:db8::7:9100",
         "Endereco IPv6 sem colchetes: tcp://2001:db8::7:9100; use tcp://[2001:db8::7:9100]:9100"},
    };
    for (const auto& [value, reply] : cases) {
        const Result<PortTarget> target = ParsePortValue(value, "/etc/vaskor");
        ASSERT_FALSE(target) << value << " read as " << target->host << " port " << target->tcpPort;
        EXPECT_EQ(target.Reason(), reply);
    }
}

TEST(PortValue, CupsQueuesOnTheLocalServerOrAnother) {
    struct Case {
        std::string value;
        std::string server; // empty: the local one
        uint16_t port;
        std::string queue;
    };
    // The 127-character name is the longest accepted; the refused list holds the same name with
    // 128. A server without a port gets 631.
    const std::vector<Case> accepted = {
        {"cups:recibos", "", 0, "recibos"},
        {"CUPS:Caixa_2", "", 0, "Caixa_2"},
        {"cups://servidor/recibos", "servidor", 631, "recibos"},
        {"cups://192.168.0.10:8631/recibos", "192.168.0.10", 8631, "recibos"},
        {"cups://[::1]:631/fila-ç", "::1", 631, "fila-ç"},
        {"cups:" + std::string(127, 'f'), "", 0, std::string(127, 'f')},
    };
    for (const Case& c : accepted) {
        const Result<PortTarget> target = ParsePortValue(c.value, "/etc/vaskor");
        ASSERT_TRUE(target) << c.value << ": " << target.Reason();
        EXPECT_EQ(target->scheme, kCupsScheme) << c.value;
        EXPECT_EQ(target->host, c.server) << c.value;
        EXPECT_EQ(target->path, c.queue) << c.value;
        // The text stays as typed, so CUPS:Caixa_2 keeps its capitals even though the scheme is
        // matched without regard to case.
        EXPECT_EQ(target->text, c.value) << c.value;
        if (!c.server.empty()) {
            EXPECT_EQ(target->tcpPort, c.port) << c.value;
        }
    }
    // Missing queue or server, bad ports, an unbracketed IPv6 address, then queue names with a
    // slash, space, #, backslash, quote or tab.
    const std::vector<std::string> refused = {
        "cups:",
        "cups://servidor",
        "cups://servidor/",
        "cups://:631/recibos",
        "cups://servidor:0/recibos",
        "cups://servidor:x/recibos",
        "cups://servidor/printers/recibos",
        "cups://fe80::1/recibos",
        "cups:fila com espaco",
        "cups:fila#1",
        "cups:fila\\1",
        "cups:fila'1",
        "cups:fila\t1",
        "cups:" + std::string(128, 'f'),
    };
    for (const std::string& value : refused) {
        const Result<PortTarget> target = ParsePortValue(value, "/etc/vaskor");
        ASSERT_FALSE(target) << value;
        EXPECT_EQ(target.Error().cause, Cause::SettingsWrong) << value;
        // Whatever the fault, the reply must show the full accepted form.
        EXPECT_NE(target.Reason().find("cups://SERVIDOR[:PORTA]/FILA"), std::string::npos)
            << target.Reason();
    }
}

// COM numbers start at 1 and ttyS numbers at 0, so COM12 becomes ttyS11 and COM0 has no line.
TEST(PortValue, ComPortsWithoutAnEntryAreTheSerialLines) {
    EXPECT_EQ(DefaultPortTarget("COM1")->path, "/dev/ttyS0");
    EXPECT_EQ(DefaultPortTarget("com8")->path, "/dev/ttyS7");
    EXPECT_EQ(DefaultPortTarget("COM12")->path, "/dev/ttyS11");
    for (const char* name : {"COM0", "COM", "LPT1", "COM1x", "", "COM-1"}) {
        EXPECT_FALSE(DefaultPortTarget(name)) << name;
    }
}

// vaskor ports names a serial line by the COMn that stands for it: the way back.
TEST(PortValue, SerialLinesAreNamedByTheirComPort) {
    EXPECT_EQ(ComNameOfSerialLine("/dev/ttyS0"), "COM1");
    EXPECT_EQ(ComNameOfSerialLine("/dev/ttyS11"), "COM12");
    // The long number does not fit in 32 bits and must give no name rather than a wrapped one.
    for (const char* path : {"/dev/ttyS", "/dev/ttySx", "/dev/ttyS-1", "/dev/ttyUSB0",
                             "/dev/ttyS99999999999", "ttyS0"}) {
        EXPECT_EQ(ComNameOfSerialLine(path), std::nullopt) << path;
    }
    for (const char* name : {"COM1", "com8", "COM12"}) {
        // The expected name is rebuilt from the digits after the first three letters, so com8 must
        // come back as COM8.
        EXPECT_EQ(ComNameOfSerialLine(SerialLineOfComName(name).value()),
                  "COM" + std::string(name).substr(3))
            << name;
    }
}

} // namespace
} // namespace vaskor
