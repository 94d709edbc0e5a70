// SPDX-License-Identifier: MIT
#include "tests/end-to-end/WholeJobs.h"

#include "Vaskor_Declaracoes.h"
#include "support/BarcodeSamples.h"
#include "support/PrinterProfileData.h"
#include "tests/common/TestFiles.h"
#include "tests/common/TestImages.h"
#include "tests/common/TestPdf.h"
#include "tests/framework/printers/TestPrinters.h"

#include <QCryptographicHash>
#include <QProcess>

#include <cmath>
#include <span>
#include <stdexcept>

namespace vaskor::test {

namespace {

namespace fs = std::filesystem;

// Runs lists of named jobs for one printer profile and turns what each did into comparable text
// lines. The list builders only make closures. A recorder then runs them in order in this process,
// and a second path starts the command-line tool once per job. Both paths point the printer port
// at a capture file, clear it before each job and read it afterwards, so the bytes in a record
// belong to that job alone. In-process jobs also share the working folder, the settings file and
// whatever the library remembers, so reordering them can change records.
struct Paper {
    int columns;
    int dots;
    std::string Name() const { return std::to_string(columns) + "x" + std::to_string(dots); }
};

// Every paper the fiscal receipts lay out differently: 80 mm, 58 mm in font B and in font A,
// and 58 mm on a 512-dot head.
const std::vector<Paper> kPapers = {{48, 576}, {42, 384}, {32, 384}, {42, 512}};

// A job waiting to be run. The closure must own, or refer to static storage for, everything it
// passes on, because the list builder has returned by the time it runs.
struct Call {
    std::string name;
    std::function<int32_t()> run;
};

// The fixtures under the names the calls give them, in the folder the calls run in.
class Fixtures {
  public:
    // The second argument of copyXml is both the target folder and the key Documents takes. The
    // bad documents need a call of their own because the directory walk does not descend into
    // subfolders; their names therefore never appear under "nfce".
    Fixtures() {
        copyXml(SAT_EXAMPLES_DIR, "sat");
        copyXml(NFCE_EXAMPLES_DIR, "nfce");
        copyXml(std::string(NFCE_EXAMPLES_DIR) + "/bad", "nfce/bad");
        writePictures();
    }

    const TemporaryFolder& Folder() const { return folder_; }
    // Throws std::out_of_range for a kind the constructor did not copy, so a mistyped kind stops
    // the run instead of yielding an empty list of jobs.
    std::vector<std::string> Documents(const std::string& kind) const {
        return documents_.at(kind);
    }

  private:
    void copyXml(const std::string& from, const std::string& to) {
        fs::create_directories(folder_ / to);
        // Indexing creates the entry even when the source folder holds no .xml file, so Documents
        // then gives an empty list rather than throwing.
        std::vector<std::string>& names = documents_[to];
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            if (entry.path().extension() == ".xml") {
                fs::copy_file(entry.path(), folder_ / to / entry.path().filename());
                names.push_back(to + "/" + entry.path().filename().string());
            }
        }
        // Directory iteration has no specified order. Without the sort, the jobs and their records
        // could come in a different order on another machine.
        std::ranges::sort(names);
    }

    void writePictures() const {
        fs::create_directories(folder_ / "img");
        // A photograph-like gradient with a hard edge: the dithering and the scaling both show.
        const auto gradient = [](int x, int y) {
            // Maps columns 0 to 299 of the 300-pixel picture onto 0 to 255: x = 150 gives 38250 /
            // 299 = 127, and x = 299 gives exactly 255. A wider picture would overflow the byte
            // unless the divisor changed with it.
            const auto grey = static_cast<uint8_t>((x * 255) / 299);
            return std::array<uint8_t, 4>{grey, static_cast<uint8_t>(y % 256), 40,
                                          static_cast<uint8_t>(y < 20 ? 128 : 255)};
        };
        WriteFile(folder_ / "img/foto.png", PngBytes(RgbaPng(300, 120, gradient)));
        const auto disc = [](int x, int y) {
            // The disc is centred in the 120 by 80 picture. With a radius of 35 it leaves about 5
            // white pixels above and below and 25 at the sides, so clipping on any side would show
            // in the bytes.
            const bool inside = std::hypot(x - 60, y - 40) < 35;
            const uint8_t v = inside ? 0 : 255;
            return std::array<uint8_t, 4>{v, v, v, 255};
        };
        WriteFile(folder_ / "img/logo.png", PngBytes(RgbaPng(120, 80, disc)));
        JpegImage photo = FilledJpeg(200, 90, {90, 160, 220});
        WriteFile(folder_ / "img/foto.jpg", JpegBytes(photo));
        // The same pixels are encoded again, progressively and with EXIF orientation 6, which asks
        // for a quarter turn clockwise: the stored 200 by 90 is meant to be seen as 90 by 200.
        photo.progressive = true;
        photo.exifOrientation = 6;
        WriteFile(folder_ / "img/girada.jpg", JpegBytes(photo));
        WriteFile(folder_ / "img/texto.png", "isto nao e uma imagem\n");
        // Two pages drawn in boxes, a slanting line and a grey, and no text, whose glyphs would
        // depend on the fonts of the machine.
        WriteFile(
            folder_ / "img/recibo.pdf",
            PdfBytes(
                {{227, 120, "0 g 10 10 207 100 re f 1 g 20 20 187 80 re f 0 G 20 20 m 207 100 l S"},
                 {227, 80, "0.5 g 10 10 100 60 re f", 90}}));
        // Has a PDF header but no objects, page tree or trailer, so it looks like a PDF from its
        // first bytes and has no page to draw.
        WriteFile(folder_ / "img/quebrado.pdf", "%PDF-1.7\nnada mais\n");
    }

    TemporaryFolder folder_;
    std::map<std::string, std::vector<std::string>> documents_;
};

// The working folder is the fixtures' while the calls run.
class InFolder {
  public:
    // The old folder is saved in the initialiser, before the body changes it. Declare an InFolder
    // after the Fixtures it enters: destruction runs in reverse, so the process leaves the folder
    // before the fixtures go.
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(previous_); }
    // A copy would restore the folder a second time, at whatever moment it happened to be
    // destroyed.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    fs::path previous_;
};

// Keeps the first 16 hexadecimal digits, 64 bits, of the SHA-256. Changing the length or the
// algorithm changes the line of every record that has bytes.
std::string digest(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toHex()
        .left(16)
        .toStdString();
}

// Keeps a reply on one manifest line, where tabs part the fields and a newline ends the record. A
// newline becomes \x0A. The backslash is escaped too, as \x5C, so that a literal one cannot be
// mistaken for an escape. UTF-8 bytes from 0x80 up pass through unchanged.
std::string escaped(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text) {
        // Where char is signed, the bytes of an accented letter are negative: 0xC3 would be -61,
        // pass the test for below 0x20 and index kHex out of bounds.
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F || c == '\\') {
            shown += std::string("\\x") + kHex[code >> 4] + kHex[code & 0x0F];
        } else {
            shown += c;
        }
    }
    return shown;
}

// Sends the port to a file instead of a device. The name is relative, and both runners look for
// the file beside their settings file. The text ends in a newline so that the next section can be
// appended directly.
const char* const kPort = "[Sistema]\nPorta=COM1\n[Portas]\nCOM1=arquivo:impressora.bin\n";

// The extra text lands inside [Impressora], so it must consist of that section's keys, each line
// with its own newline, as "Logotipo=logo.png\n" does.
std::string printerSection(const std::string& profile, const Paper& paper,
                           const std::string& more = "") {
    return std::string(kPort) + "[Impressora]\nPerfil=" + profile +
           "\nColunas=" + std::to_string(paper.columns) +
           "\nPontosLinha=" + std::to_string(paper.dots) + "\n" + more;
}

// The calls in the order an operator would make them: the library keeps the code table and
// the barcode module width from one call to the next, so the order is part of each job.
std::vector<Call> textCalls() {
    // EnviaBufferTam is given 5 because its text holds a zero byte: 1B 40 00 61 62. A length
    // measured with strlen would stop at 2. The call named na-tabela-escolhida passes no table
    // itself, so its bytes depend on the formatted calls before it; keep it after them.
    return {
        {"EnviaBuffer/ascii", [] { return Vaskor_EnviaBuffer("Texto simples\r\n"); }},
        {"EnviaBuffer/acentos", [] { return Vaskor_EnviaBuffer("Ação, pão e café\r\n"); }},
        {"EnviaBuffer/ausentes", [] { return Vaskor_EnviaBuffer("Preço 5€ ñ ß ☺\r\n"); }},
        {"EnviaBuffer/vazio", [] { return Vaskor_EnviaBuffer(""); }},
        {"EnviaBuffer/nulo", [] { return Vaskor_EnviaBuffer(nullptr); }},
        {"EnviaBufferTam/bytes", [] { return Vaskor_EnviaBufferTam("\x1b@\0ab", 5); }},
        {"EnviaBufferTam/negativo", [] { return Vaskor_EnviaBufferTam("ab", -1); }},
        {"EnviaBufferTam/zero", [] { return Vaskor_EnviaBufferTam(nullptr, 0); }},
        {"EnviaBufferFormatado/PC437-nada",
         [] { return Vaskor_EnviaBufferFormatado("Ação ç\r\n", 0, 0, 0, 0, 0); }},
        {"EnviaBufferFormatado/PC437-tudo",
         [] { return Vaskor_EnviaBufferFormatado("Ação ç\r\n", 0, 0, 1, 1, 1); }},
        {"EnviaBufferFormatado/PC850-sublinhado",
         [] { return Vaskor_EnviaBufferFormatado("Ação ç\r\n", 2, 0, 1, 0, 0); }},
        {"EnviaBufferFormatado/PC860-tudo",
         [] { return Vaskor_EnviaBufferFormatado("Ação ç ñ\r\n", 3, 0, 1, 1, 1); }},
        {"EnviaBufferFormatado/tabela-1",
         [] { return Vaskor_EnviaBufferFormatado("x\r\n", 1, 0, 0, 0, 0); }},
        {"EnviaBufferFormatado/negrito-2",
         [] { return Vaskor_EnviaBufferFormatado("x\r\n", 2, 0, 0, 0, 2); }},
        {"EnviaBuffer/na-tabela-escolhida", [] { return Vaskor_EnviaBuffer("Depois: ação\r\n"); }},
        {"ImprimeNegrito", [] { return Vaskor_ImprimeNegrito("Negrito ç\r\n"); }},
        {"ImprimeExpandido", [] { return Vaskor_ImprimeExpandido("Expandido ã\r\n"); }},
        {"ImprimeNegrito/ascii", [] { return Vaskor_ImprimeNegrito("Negrito\r\n"); }},
    };
}

// The capture file cannot answer as a printer would, so the records of the Verifica calls fix what
// the library returns and replies with no device behind the port.
std::vector<Call> mechanismCalls() {
    return {
        {"AcionaGuilhotina/total", [] { return Vaskor_AcionaGuilhotina(1); }},
        {"AcionaGuilhotina/parcial", [] { return Vaskor_AcionaGuilhotina(0); }},
        {"AcionaGuilhotina/5", [] { return Vaskor_AcionaGuilhotina(5); }},
        {"AcionaGuilhotinaParcial", [] { return Vaskor_AcionaGuilhotinaParcial(); }},
        {"AcionaGaveta", [] { return Vaskor_AcionaGaveta(); }},
        {"VerificaOnLine", [] { return Vaskor_VerificaOnLine(); }},
        {"VerificaFimPapel", [] { return Vaskor_VerificaFimPapel(); }},
        {"VerificaPoucoPapel", [] { return Vaskor_VerificaPoucoPapel(); }},
        {"VerificaEstadoGaveta", [] { return Vaskor_VerificaEstadoGaveta(); }},
    };
}

using BarcodeEntryPoint = int32_t (*)(const char*);

// The name does double duty: it looks up the sample to print and completes the job's name, so
// changing it affects both.
struct SymbologyCalls {
    const char* name; // as the samples name it
    BarcodeEntryPoint print;
    const char* bad;
};

// Each bad value breaks its own symbology's rule: an X among Codabar's data, no code set prefix
// for CODE128, lower case for CODE39, a letter in EAN13, too few digits for EAN8 and UPCE, an odd
// count for ITF, whose digits go in pairs, and too many digits for UPCA. CODE93 gets empty text.
const SymbologyCalls kSymbologies[] = {
    {"CODABAR", Vaskor_ImprimeCodigoBarrasCODABAR, "A12X34B"},
    {"CODE128", Vaskor_ImprimeCodigoBarrasCODE128, "sem conjunto"},
    {"CODE39", Vaskor_ImprimeCodigoBarrasCODE39, "minusculas"},
    {"CODE93", Vaskor_ImprimeCodigoBarrasCODE93, ""},
    {"EAN13", Vaskor_ImprimeCodigoBarrasEAN13, "789100010010X"},
    {"EAN8", Vaskor_ImprimeCodigoBarrasEAN8, "123"},
    {"ITF", Vaskor_ImprimeCodigoBarrasITF, "12345"},
    {"UPCA", Vaskor_ImprimeCodigoBarrasUPCA, "0123456789012345"},
    {"UPCE", Vaskor_ImprimeCodigoBarrasUPCE, "99"},
};

// Begins by setting the configuration because the list runs again for another paper in the same
// process. Without that first call, the second run would start from the settings the "estreito"
// call left behind.
std::vector<Call> barcodeCalls() {
    std::vector<Call> calls = {
        {"ConfiguraCodigoBarras/inicial",
         [] { return Vaskor_ConfiguraCodigoBarras(80, 2, 1, 0, 0); }},
    };
    for (const SymbologyCalls& symbology : kSymbologies) {
        // Held as a string and captured by copy in the closure below, so the pointer from c_str()
        // is still valid when the job runs. The symbology is copied as well.
        const std::string sample(LinearBarcodeSample(symbology.name));
        const std::string name = std::string("ImprimeCodigoBarras") + symbology.name;
        calls.push_back({name + "/amostra", [=] { return symbology.print(sample.c_str()); }});
        calls.push_back({name + "/recusado", [=] { return symbology.print(symbology.bad); }});
    }
    calls.push_back({"ConfiguraCodigoBarras/ajustado",
                     [] { return Vaskor_ConfiguraCodigoBarras(300, 1, 7, 3, 0); }});
    // Printed with the configuration set just above. Its 27 characters become 29 with the start
    // and stop that Code 39 adds, to be set against lines of 576 and 384 dots.
    calls.push_back({"ImprimeCodigoBarrasCODE39/largo-demais", [] {
                         return Vaskor_ImprimeCodigoBarrasCODE39("VASKOR-39 LARGO DEMAIS 0123");
                     }});
    calls.push_back({"ConfiguraCodigoBarras/estreito",
                     [] { return Vaskor_ConfiguraCodigoBarras(50, 3, 2, 1, 0); }});
    calls.push_back({"ImprimeCodigoBarrasCODE128/estreito",
                     [] { return Vaskor_ImprimeCodigoBarrasCODE128("{BQuelbarn 2027"); }});
    return calls;
}

// The sample is static because the closures capture nothing and use it after this function has
// returned. Level 47 lies just below the 48, 49 and 51 of the other calls, and the last job
// repeats the sample at size 16 instead of 4.
std::vector<Call> qrCodeCalls() {
    static const std::string sample = QrCodeSample();
    return {
        {"QRCODE/curto", [] { return Vaskor_ImprimeCodigoBarrasQRCODE(48, 3, "Vaskor"); }},
        {"QRCODE/amostra", [] { return Vaskor_ImprimeCodigoBarrasQRCODE(51, 4, sample.c_str()); }},
        {"QRCODE/nivel-47", [] { return Vaskor_ImprimeCodigoBarrasQRCODE(47, 3, "x"); }},
        {"QRCODE/largo-demais",
         [] { return Vaskor_ImprimeCodigoBarrasQRCODE(49, 16, sample.c_str()); }},
    };
}

// The paths are relative and resolve only while an InFolder holds the fixtures' folder. A width of
// 5000 exceeds the widest paper, 576 dots, and nao-existe.png is a name writePictures never
// writes.
std::vector<Call> pictureCalls() {
    return {
        {"ImprimeImagem/png", [] { return Vaskor_ImprimeImagem("img/foto.png", 0); }},
        {"ImprimeImagem/png-200", [] { return Vaskor_ImprimeImagem("img/foto.png", 200); }},
        {"ImprimeImagem/logo", [] { return Vaskor_ImprimeImagem("img/logo.png", 0); }},
        {"ImprimeImagem/jpeg", [] { return Vaskor_ImprimeImagem("img/foto.jpg", 0); }},
        {"ImprimeImagem/jpeg-exif", [] { return Vaskor_ImprimeImagem("img/girada.jpg", 0); }},
        {"ImprimeImagem/largura-5000", [] { return Vaskor_ImprimeImagem("img/foto.png", 5000); }},
        {"ImprimeImagem/ausente", [] { return Vaskor_ImprimeImagem("img/nao-existe.png", 0); }},
        {"ImprimeImagem/nao-imagem", [] { return Vaskor_ImprimeImagem("img/texto.png", 0); }},
        {"ImprimeImagem/pdf", [] { return Vaskor_ImprimeImagem("img/recibo.pdf", 0); }},
        {"ImprimeImagem/pdf-200", [] { return Vaskor_ImprimeImagem("img/recibo.pdf", 200); }},
        {"ImprimeImagem/pdf-quebrado", [] { return Vaskor_ImprimeImagem("img/quebrado.pdf", 0); }},
    };
}

using PathEntryPoint = int32_t (*)(const char*);

struct ReceiptEntryPoint {
    const char* name;
    PathEntryPoint print;
};

const ReceiptEntryPoint kSat[] = {{"CupomSATCompleto", Vaskor_ImprimeCupomSATCompleto},
                                  {"CupomSATResumido", Vaskor_ImprimeCupomSATResumido}};
const ReceiptEntryPoint kNfce[] = {{"DanfeNFCeCompleto", Vaskor_ImprimeDanfeNFCeCompleto},
                                   {"DanfeNFCeResumido", Vaskor_ImprimeDanfeNFCeResumido}};

// Pairs each document with each entry point, document first: two documents and two entry points
// give four jobs. The closures copy both values, since callers pass temporary lists that are gone
// before the jobs run. A name comes out as "CupomSATCompleto/sat/venda-completa.xml".
void addReceipts(std::vector<Call>& calls, const std::vector<std::string>& documents,
                 std::span<const ReceiptEntryPoint> entryPoints) {
    for (const std::string& document : documents) {
        for (const ReceiptEntryPoint& entryPoint : entryPoints) {
            calls.push_back({std::string(entryPoint.name) + "/" + document,
                             [=] { return entryPoint.print(document.c_str()); }});
        }
    }
}

// Every example document, as a program hands the text over.
std::vector<Call> receiptLineCalls() {
    std::vector<Call> calls;
    std::vector<fs::path> documents;
    for (const fs::directory_entry& entry : fs::directory_iterator(RECEIPTLINE_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".receipt") {
            documents.push_back(entry.path());
        }
    }
    // Sorted for the same reason as the fiscal documents: the walk's order may differ between
    // machines.
    std::ranges::sort(documents);
    for (const fs::path& document : documents) {
        // The file is read now and its text moved into the closure, so running the job needs no
        // path. Only the file name goes into the record, which keeps the examples' location out of
        // it.
        calls.push_back(
            {"ImprimeReceiptLine/" + document.filename().string(),
             [text = ReadFile(document)] { return Vaskor_ImprimeReceiptLine(text.c_str()); }});
    }
    return calls;
}

// Documents are also crossed with the other kind's entry points: NFC-e files go through the SAT
// calls, and one SAT sale goes to the DANFE call. first(1) picks the complete form alone, so each
// bad document gives one record, not two.
std::vector<Call> fiscalCalls(const Fixtures& fixtures) {
    std::vector<Call> calls;
    addReceipts(calls, fixtures.Documents("sat"), kSat);
    addReceipts(calls, fixtures.Documents("nfce"), kSat);
    addReceipts(calls, fixtures.Documents("nfce"), kNfce);
    addReceipts(calls, fixtures.Documents("nfce/bad"), std::span(kNfce).first(1));
    addReceipts(calls, {"sat/venda-completa.xml"}, std::span(kNfce).first(1));
    return calls;
}

// Member order matters: capture_ is initialised through Beside, which reads ini_, so ini_ must be
// declared first. The vector is held by reference and has to outlive the recorder.
class Recorder {
  public:
    explicit Recorder(std::vector<JobRecord>& records) : records_(records) {}

    void Record(const std::string& prefix, const std::vector<Call>& calls) {
        for (const Call& call : calls) {
            // Removing a file that is not there is no error. Without this step, a job that sends
            // nothing would be credited with the bytes of the job before it.
            fs::remove(capture_);
            const CallAnswer answer = CallAndReply(call.run);
            // A job that leaves no file is recorded with empty bytes, the same as one that leaves
            // an empty file; the manifest shows both as length 0 and "-".
            records_.push_back({prefix + "/" + call.name, answer.result,
                                fs::exists(capture_) ? ReadFile(capture_) : std::string(),
                                answer.reply});
        }
    }

    // Call this before Record: the port and the paper the jobs print on come from this file.
    void Configure(const std::string& content) const { ini_.Write(content); }
    fs::path Beside(const std::string& name) const {
        return fs::path(ini_.Path()).parent_path() / name;
    }
    ~Recorder() { fs::remove(capture_); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

  private:
    std::vector<JobRecord>& records_;
    IniBesideExecutable ini_;
    fs::path capture_ = Beside("impressora.bin");
};

// The fold appends the lists from left to right, so the jobs run in argument order. The compiler
// may build the arguments in another order, which is harmless because the builders run no job.
template <typename... Parts> std::vector<Call> joined(Parts... parts) {
    std::vector<Call> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

} // namespace

// Each name serves as the profile in the settings, as the test's name and as the stem of its
// record file, so renaming a profile calls for a renamed record.
std::vector<std::string> BuiltInProfileNames() {
    return ProfileNames(BuiltInProfiles());
}

// The declarations are in order of dependence: fixtures, then the working folder, then the records
// the recorder refers to. Each is destroyed before what it relies on.
std::vector<JobRecord> EntryPointJobs(const std::string& profile) {
    const Fixtures fixtures;
    const InFolder inFixtures(fixtures.Folder().Path());
    std::vector<JobRecord> records;
    Recorder recorder(records);
    for (const Paper& paper : kPapers) {
        recorder.Configure(printerSection(profile, paper));
        // Leaves out both 42-column papers, 42x384 and 42x512, which get only the fiscal and
        // ReceiptLine jobs. The full set runs on 48x576 and 32x384.
        if (paper.columns != 42) {
            recorder.Record(paper.Name(), joined(textCalls(), mechanismCalls(), barcodeCalls(),
                                                 qrCodeCalls(), pictureCalls()));
        }
        recorder.Record(paper.Name(), fiscalCalls(fixtures));
        recorder.Record(paper.Name(), receiptLineCalls());
    }
    // The logo atop each kind of receipt, on both widths of paper; it lives beside the
    // settings file, where a relative Logotipo is looked for.
    fs::copy_file(fixtures.Folder() / "img/logo.png", recorder.Beside("logo.png"),
                  fs::copy_options::overwrite_existing);
    // Takes 48x576 and 32x384. Two documents through two SAT entry points give four records per
    // paper, and the "-logo" suffix keeps their names apart from those of the same documents
    // above.
    for (const Paper& paper : {kPapers[0], kPapers[2]}) {
        recorder.Configure(printerSection(profile, paper, "Logotipo=logo.png\n"));
        std::vector<Call> receipts;
        addReceipts(receipts, {"sat/venda-completa.xml", "nfce/contingencia.xml"}, kSat);
        recorder.Record(paper.Name() + "-logo", receipts);
    }
    // The logo was copied outside the fixtures' folder, so it has to be removed here by name.
    fs::remove(recorder.Beside("logo.png"));
    return records;
}

namespace {

// The input goes to the tool's standard input; it is empty for commands that take everything from
// their arguments.
struct ToolCall {
    std::string name;
    QStringList arguments;
    QByteArray input;
};

// Arguments reach the process as a list, with no shell between, so "Ação", "e" and "pão" arrive as
// three words. A lone "-" goes with the jobs that supply input. The raw bytes carry an explicit
// length of 6: 1B 40 61 62 63 0A.
std::vector<ToolCall> toolCalls() {
    return {
        {"selftest", {"selftest", "--force"}, {}},
        {"selftest-tables", {"selftest", "--tables", "--force"}, {}},
        {"text", {"text", "--bold", "--underline", "Ação", "e", "pão"}, {}},
        {"text-437", {"text", "--table", "437", "Ação"}, {}},
        {"text-stdin", {"text", "-"}, "linha 1\nlinha 2 ç\n"},
        {"feed", {"feed", "3"}, {}},
        {"cut", {"cut"}, {}},
        {"cut-partial", {"cut", "--partial"}, {}},
        {"drawer", {"drawer"}, {}},
        {"barcode", {"barcode", "EAN13", "789100010010"}, {}},
        {"barcode-options",
         {"barcode", "--height", "40", "--width", "3", "--hri", "both", "CODE93", "VASKOR"},
         {}},
        {"barcode-bad", {"barcode", "EAN8", "12"}, {}},
        {"qr", {"qr", "--level", "q", "--size", "5", "https://exemplo.com.br/"}, {}},
        {"image", {"image", "img/foto.png"}, {}},
        {"image-width", {"image", "--width", "120", "img/logo.png"}, {}},
        {"image-pdf", {"image", "img/recibo.pdf"}, {}},
        {"raw", {"raw", "-"}, QByteArray("\x1b@abc\n", 6)},
        {"sat", {"sat", "sat/venda-completa.xml"}, {}},
        {"sat-summary", {"sat", "--summary", "nfce/autorizada.xml"}, {}},
        {"nfce", {"nfce", "nfce/contingencia.xml"}, {}},
        {"nfce-bad", {"nfce", "nfce/bad/truncada.xml"}, {}},
        {"status", {"status"}, {}},
        {"profiles", {"profiles"}, {}},
    };
}

} // namespace

std::vector<JobRecord> ToolJobs(const std::string& profile, const std::string& vaskorPath) {
    // Made absolute before the working folder changes; a relative path would otherwise be looked
    // up among the fixtures.
    const QString vaskor = QString::fromStdString(fs::absolute(vaskorPath).string());
    const Fixtures fixtures;
    const InFolder inFixtures(fixtures.Folder().Path());
    const fs::path capture = fixtures.Folder() / "impressora.bin";
    std::vector<JobRecord> records;
    for (const Paper& paper : {kPapers[0], kPapers[2]}) {
        WriteFile(fixtures.Folder() / "VASKOR.INI", printerSection(profile, paper));
        for (const ToolCall& call : toolCalls()) {
            fs::remove(capture);
            // A fresh process for each job, so nothing the library holds in memory passes from one
            // command to the next, unlike the in-process jobs.
            QProcess process;
            process.start(vaskor, QStringList{"--ini", "VASKOR.INI"} + call.arguments);
            // A tool that cannot start ends the whole run with an exception, rather than filling
            // the records with results no command produced.
            if (!process.waitForStarted()) {
                throw std::runtime_error("cannot start " + vaskorPath);
            }
            process.write(call.input);
            // Closing the channel gives the tool its end of input; a command reading from "-"
            // would otherwise keep waiting for more.
            process.closeWriteChannel();
            // Waits up to 60 seconds. The exit code and the capture file are read only after this,
            // since the tool may still be writing until it ends.
            process.waitForFinished(60000);
            // Standard output always comes before standard error in the reply, whatever order the
            // tool wrote them in, so timing cannot alter the record.
            records.push_back(
                {paper.Name() + "/vaskor " + call.name, process.exitCode(),
                 fs::exists(capture) ? ReadFile(capture) : std::string(),
                 (process.readAllStandardOutput() + process.readAllStandardError()).toStdString()});
        }
    }
    return records;
}

// Every line ends in a newline and there is no header, so manifests can be joined end to end, and
// no records give an empty text. A record "a" with result 0, no bytes and the reply "ok\n" has the
// fields a, 0, 0, - and ok\x0A. Names are not escaped, so they must hold no tab or newline.
std::string Manifest(const std::vector<JobRecord>& records) {
    std::string manifest;
    for (const JobRecord& record : records) {
        manifest += record.name + "\t" + std::to_string(record.result) + "\t" +
                    std::to_string(record.bytes.size()) + "\t" +
                    (record.bytes.empty() ? std::string("-") : digest(record.bytes)) + "\t" +
                    escaped(record.reply) + "\n";
    }
    return manifest;
}

} // namespace vaskor::test
