// Port resolution and the library's settings, read from files in a temporary folder.

#include "LibrarySettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vaskor {
namespace {

using Kind = PortTarget::Kind;

// A row carries the text after the equals sign and what it should resolve to. For Device and File
// targets pathOrHost is compared with the path, for Tcp targets with the host.
TEST(PortTarget, ValuesOfThePortsSection) {
    struct Case {
        std::string value;
        bool ok;
        Kind kind;
        std::string pathOrHost;
        uint16_t port;
    };
    const std::vector<Case> cases = {
        {"/dev/ttyUSB0", true, Kind::Device, "/dev/ttyUSB0", 0},
        {"/dev/usb/lp0", true, Kind::Device, "/dev/usb/lp0", 0},
        {"tcp://192.168.0.50:9100", true, Kind::Tcp, "192.168.0.50", 9100},
        {"tcp://impressora", true, Kind::Tcp, "impressora", 9100},
        {"TCP://impressora:4000", true, Kind::Tcp, "impressora", 4000},
        {"tcp://[::1]:9101", true, Kind::Tcp, "::1", 9101},
        {"tcp://[::1]", true, Kind::Tcp, "::1", 9100},
        {"arquivo:/tmp/papel.bin", true, Kind::File, "/tmp/papel.bin", 0},
        {"arquivo:papel.bin", true, Kind::File, "/etc/vaskor/papel.bin", 0},
        {"tcp://impressora:", false, Kind::Tcp, "", 0},
        {"tcp://impressora:0", false, Kind::Tcp, "", 0},
        {"tcp://impressora:65536", false, Kind::Tcp, "", 0},
        {"tcp://impressora: 91", false, Kind::Tcp, "", 0},
        {"tcp://:9100", false, Kind::Tcp, "", 0},
        {"tcp://[::1", false, Kind::Tcp, "", 0},
        {"arquivo:", false, Kind::File, "", 0},
        {"ttyUSB0", false, Kind::Device, "", 0},
    };
    for (const Case& c : cases) {
        const PortResolution resolution = ParsePortTarget(c.value, "/etc/vaskor");
        EXPECT_EQ(resolution.ok, c.ok) << c.value << ": " << resolution.erro;
        // A refused value has to explain itself in erro; its kind, path and port are not compared,
        // so those columns are mere filler in the false rows.
        if (!c.ok) {
            EXPECT_FALSE(resolution.erro.empty()) << c.value;
            continue;
        }
        EXPECT_EQ(resolution.target.kind, c.kind) << c.value;
        const PortTarget& target = resolution.target;
        EXPECT_EQ(c.kind == Kind::Tcp ? target.host : target.path, c.pathOrHost) << c.value;
        // The 0 in the port column of devices and files is not checked.
        if (c.kind == Kind::Tcp) {
            EXPECT_EQ(target.tcpPort, c.port) << c.value;
        }
    }
}

// COM numbers start at 1 and ttyS numbers at 0, so COM12 becomes /dev/ttyS11, and COM0 has no line
// to map to.
TEST(PortTarget, ComPortsWithoutAnEntryAreTheSerialLines) {
    EXPECT_EQ(DefaultPortTarget("COM1").target.path, "/dev/ttyS0");
    EXPECT_EQ(DefaultPortTarget("com8").target.path, "/dev/ttyS7");
    EXPECT_EQ(DefaultPortTarget("COM12").target.path, "/dev/ttyS11");
    for (const char* name : {"COM0", "COM", "LPT1", "COM1x", "", "COM-1"}) {
        EXPECT_FALSE(DefaultPortTarget(name).ok) << name;
    }
}

class Settings : public ::testing::Test {
  protected:
    // mkdtemp replaces the X's inside the string's own buffer, so after the call pattern holds the
    // name of the folder just created.
    Settings() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vaskor-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
        ini_ = folder_ + "/VASKOR.INI";
    }
    ~Settings() override { std::filesystem::remove_all(folder_); }

    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before LibrarySettings opens it. A second Load in the same test replaces the earlier
    // content.
    LibrarySettings Load(const std::string& content) const {
        std::ofstream(ini_) << content;
        return LibrarySettings(ini_);
    }

    std::string folder_;
    std::string ini_;
};

// The fixture names the file but does not create it, so the constructor meets a missing file here.
TEST_F(Settings, DefaultsWhenTheFileIsMissing) {
    const LibrarySettings settings(ini_);
    EXPECT_EQ(settings.PortName(), "COM1");
    EXPECT_EQ(settings.ResolvePort("COM1").target.path, "/dev/ttyS0");
    const SerialSettings serial = settings.Serial();
    EXPECT_EQ(serial.baudRate, 9600);
    EXPECT_EQ(serial.flowControl, FlowControl::None);
    EXPECT_EQ(serial.erro, "");
    EXPECT_EQ(settings.ResponseTimeout().count(), 500);
    EXPECT_EQ(settings.WriteTimeout().count(), 5000);
    EXPECT_FALSE(settings.DrawerInverted());
    EXPECT_EQ(settings.Columns(), 48);
}

TEST_F(Settings, EveryKeyIsRead) {
    // Section and key names are matched without regard to case: [sistema], porta and com5 are
    // found as well. A dollar sign marks hexadecimal, so $3E8 is 1000 ms, and the relative capture
    // file lands in the folder of the settings file.
    const LibrarySettings settings = Load("[sistema]\nporta=COM5\n"
                                          "[Portas]\ncom5=arquivo:saida.bin\n"
                                          "[Serial]\nVelocidade=115200\nControleFluxo=rtscts\n"
                                          "[Impressora]\nTempoResposta=250\nTempoEscrita=$3E8\n"
                                          "GavetaInvertida=1\nColunas=42\n");
    EXPECT_EQ(settings.PortName(), "COM5");
    const PortResolution port = settings.ResolvePort("COM5");
    EXPECT_EQ(port.target.kind, Kind::File);
    EXPECT_EQ(port.target.path, folder_ + "/saida.bin");
    EXPECT_EQ(settings.Serial().baudRate, 115200);
    EXPECT_EQ(settings.Serial().flowControl, FlowControl::RtsCts);
    EXPECT_EQ(settings.ResponseTimeout().count(), 250);
    EXPECT_EQ(settings.WriteTimeout().count(), 1000);
    EXPECT_TRUE(settings.DrawerInverted());
    EXPECT_EQ(settings.Columns(), 42);
}

TEST_F(Settings, NonsenseGivesTheDefaultOrAnError) {
    const LibrarySettings settings = Load("[Serial]\nVelocidade=9601\nControleFluxo=\n"
                                          "[Impressora]\nTempoResposta=-5\nTempoEscrita=abc\n"
                                          "Colunas=40\nGavetaInvertida=talvez\n");
    // A wrong speed is reported through erro rather than replaced in silence, while the wrong
    // timeouts, columns and drawer flag below fall back to their defaults.
    EXPECT_NE(settings.Serial().erro.find("Velocidade '9601'"), std::string::npos)
        << settings.Serial().erro;
    EXPECT_EQ(settings.ResponseTimeout().count(), 500);
    EXPECT_EQ(settings.WriteTimeout().count(), 5000);
    EXPECT_EQ(settings.Columns(), 48);
    EXPECT_FALSE(settings.DrawerInverted());
    EXPECT_NE(Load("[Serial]\nControleFluxo=dsrdtr\n").Serial().erro.find("ControleFluxo"),
              std::string::npos);
    // A key left empty counts as not set, unlike dsrdtr above, which is an error.
    EXPECT_EQ(Load("[Serial]\nControleFluxo=\n").Serial().erro, "");
}

} // namespace
} // namespace vaskor
