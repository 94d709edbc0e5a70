// SPDX-License-Identifier: MIT
// Decoding, scaling, dithering and encoding of a 576 x 200 logo (PNG) and a 2000 x 1500
// photograph (JPEG), made at start, next to the time their bytes take on a serial wire.
//
// File/*: the whole path from the file's bytes, as Vaskor_ImprimeImagem takes it when the
// file is not in its cache. Pixels/*: from 8-bit RGBA pixels already in memory (grey,
// scale, dither, encode), the work a peer encoder that is handed decoded pixels does; see
// compare-with-peer.mjs.
//
// Scale/*: the logo's tones from its grey pixels at its own width (the scaler passed by, as
// a logo made for the paper is) and one dot narrower (the scaler's whole work), side by
// side.
//
// Counters: bytes = the commands made; wire_ms = their time at 115200 baud (10 bits a
// byte); cpu_share_pct = the thread's CPU time as a percentage of that wire time (the goal
// is below 1).
//
// Refused/*: files made to cost time, a white picture whose last scan is written again
// and again (before scans were bounded, 20000 scans of 30 megapixels took 33 s and gave a
// white picture); the time until the refusal, and the file's size.
//
// image_bench --samples FOLDER writes the pictures' pixels there (NAME-WIDTHxHEIGHT.rgba)
// for the peer, and nothing else.

#include "framework/escpos/Encoder.h"
#include "framework/images/AreaScaling.h"
#include "framework/images/PrintableImage.h"
#include "tests/common/TestImages.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

using vaskor::images::ImageRequest;

constexpr double kBaud = 115200.0;

struct Sample {
    const char* name;
    int width;
    int height;
    std::vector<uint8_t> rgba;
    std::string file; // PNG or JPEG
};

// Black shapes and lettering-like bars on white, with grey edges as a drawing program
// leaves them.
uint8_t LogoGrey(int x, int y) {
    const double ring = std::hypot(x - 100.0, y - 100.0);
    const double edge = std::min(std::abs(ring - 70.0), std::abs(ring - 40.0));
    const bool bar = x > 200 && x < 560 && (y / 12) % 3 == 1 && (x / 9) % 5 != 0;
    if (bar || ring < 40) {
        return 0;
    }
    return uint8_t(std::clamp(255.0 * (edge - 6.0) / 2.0, 0.0, 255.0));
}

// Light and shade in colour, with fine noise, as a photograph has.
std::array<uint8_t, 3> PhotoColour(int x, int y) {
    const double light = 0.5 + 0.25 * std::sin(x / 97.0) + 0.2 * std::cos(y / 53.0 + x / 211.0);
    const double noise = double((x * 7919 + y * 104729) % 31) / 31.0 - 0.5;
    const auto level = [&](double shift) {
        return uint8_t(std::clamp(255.0 * (light + shift + 0.08 * noise), 0.0, 255.0));
    };
    return {level(0.1), level(0.0), level(-0.15)};
}

Sample MakeLogo() {
    Sample logo{"logo", 576, 200, {}, {}};
    vaskor::test::PngImage png = vaskor::test::RgbaPng(576, 200, [](int x, int y) {
        const uint8_t grey = LogoGrey(x, y);
        return std::array<uint8_t, 4>{grey, grey, grey, 255};
    });
    logo.rgba.assign(png.samples.begin(), png.samples.end());
    logo.file = vaskor::test::PngBytes(png);
    return logo;
}

Sample MakePhoto() {
    Sample photo{"photo", 2000, 1500, {}, {}};
    vaskor::test::JpegImage jpeg = vaskor::test::FilledJpeg(2000, 1500, {0, 0, 0});
    for (int y = 0; y < 1500; ++y) {
        for (int x = 0; x < 2000; ++x) {
            const auto colour = PhotoColour(x, y);
            std::copy(colour.begin(), colour.end(),
                      jpeg.samples.begin() + (std::size_t(y) * 2000 + x) * 3);
            photo.rgba.insert(photo.rgba.end(), {colour[0], colour[1], colour[2], 255});
        }
    }
    photo.file = vaskor::test::JpegBytes(jpeg);
    return photo;
}

const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples{MakeLogo(), MakePhoto()};
    return samples;
}

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The picture centred on 80 mm paper, as the library prints it.
std::string commandsOf(const vaskor::Raster& dots) {
    using namespace vaskor::receipt;
    return vaskor::escpos::Language({}, {}).Encode({{Layout{
        vaskor::PaperGeometry(48), {Picture{dots, Alignment::Center}}, Framing::Fragment}}});
}

template <typename Make> void Measure(benchmark::State& state, Make make) {
    std::size_t bytes = 0;
    const double cpuStart = ThreadCpuMilliseconds();
    for (auto _ : state) {
        const std::string commands = make();
        benchmark::DoNotOptimize(commands.data());
        bytes = commands.size();
    }
    const double cpu = (ThreadCpuMilliseconds() - cpuStart) / double(state.iterations());
    const double wire = double(bytes) * 10.0 / kBaud * 1e3;
    state.counters["bytes"] = double(bytes);
    state.counters["wire_ms"] = wire;
    state.counters["cpu_share_pct"] = 100.0 * cpu / wire;
}

// At its own width capped at 576 dots, as Vaskor_ImprimeImagem(caminho, 0) prints it.
void File(benchmark::State& state, std::size_t which) {
    const Sample& sample = Samples()[which];
    Measure(state, [&] {
        return commandsOf(
            vaskor::images::MakePrintableImage(sample.file, sample.name, ImageRequest{})
                .Value()
                .dots.front());
    });
}

void Pixels(benchmark::State& state, std::size_t which) {
    const Sample& sample = Samples()[which];
    const int height = int(std::lround(double(sample.height) * 576 / sample.width));
    Measure(state, [&] {
        return commandsOf(vaskor::images::PictureDots(
            vaskor::images::GreyFromRgba(sample.rgba.data(), sample.width, sample.height), 576,
            height, ImageRequest{}));
    });
}

// The logo at width dots across, its height in proportion.
void Scale(benchmark::State& state, int width) {
    const Sample& logo = Samples()[0];
    const vaskor::images::GreyImage grey =
        vaskor::images::GreyFromRgba(logo.rgba.data(), logo.width, logo.height);
    const int height = width == logo.width ? logo.height : logo.height * width / logo.width;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vaskor::images::AreaScale(grey, width, height).tones.data());
    }
}

BENCHMARK_CAPTURE(Scale, Logo576x200AtItsSize, 576)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scale, Logo576x200OneDotNarrower, 575)->Unit(benchmark::kMicrosecond);

std::string RepeatedScans(int width, int height, int repeats) {
    vaskor::test::JpegImage jpeg = vaskor::test::FilledJpeg(width, height, {255});
    jpeg.fullPrecisionScans = true;
    jpeg.repeatsOfLastScan = repeats;
    return vaskor::test::JpegBytes(jpeg);
}

void Refused(benchmark::State& state, int width, int height, int repeats) {
    const std::string file = RepeatedScans(width, height, repeats);
    for (auto _ : state) {
        const auto image = vaskor::images::MakePrintableImage(file, "scans.jpg", ImageRequest{});
        if (image) {
            state.SkipWithError("the picture was made");
            return;
        }
        state.SetLabel(image.Reason());
    }
    state.counters["file_kB"] = double(file.size()) / 1024;
}

BENCHMARK_CAPTURE(File, Logo576x200Png, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Refused, Jpeg30MegapixelsRepeating100000Scans, 6000, 5000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Refused, Jpeg30MegapixelsRepeating1000Scans, 6000, 5000, 1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Refused, Jpeg64x64Repeating100000Scans, 64, 64, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(File, Photo2000x1500Jpeg, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pixels, Logo576x200, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Pixels, Photo2000x1500, 1)->Unit(benchmark::kMillisecond);

void WriteSamples(const std::string& folder) {
    for (const Sample& sample : Samples()) {
        const std::string path = folder + "/" + sample.name + "-" + std::to_string(sample.width) +
                                 "x" + std::to_string(sample.height) + ".rgba";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(sample.rgba.data()),
                   std::streamsize(sample.rgba.size()));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--samples") {
        WriteSamples(argv[2]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
