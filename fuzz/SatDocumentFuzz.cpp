// SPDX-License-Identifier: MIT
// The CF-e-SAT reader, then the extract's layout and its ESC/POS bytes at 48, 42 and 32
// columns (and 42 on 512 dots), complete and summarised. A document is refused with a
// reason or read whole; what is read always fits the paper and reaches the printer as
// commands it knows.

#include "framework/fiscal/sat/SatDocument.h"
#include "framework/fiscal/sat/SatExtract.h"
#include "framework/settings/PrinterLanguages.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ReceiptChecks.h"

#include <string>

namespace {

using namespace vaskor::sat;
using namespace vaskor::receipt;
using vaskor::fuzz::Check;
using vaskor::fuzz::CheckLayout;
using vaskor::fuzz::CheckPrinterReads;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const vaskor::Result<SatDocument> document = ParseSatDocument(xml);
    if (!document) {
        Check(!document.Reason().empty(), "a refused document says why");
        return 0;
    }
    using vaskor::PaperGeometry;
    for (const PaperGeometry& paper :
         {PaperGeometry(48), PaperGeometry(42), PaperGeometry(32), PaperGeometry(42, 512)}) {
        for (const ExtractKind kind : {ExtractKind::Complete, ExtractKind::Summary}) {
            const vaskor::receipt::Job job = BuildExtract(document.Value(), kind, paper);
            CheckLayout(job.layouts.front());
            CheckPrinterReads(job.layouts.front(),
                              vaskor::LanguageOf(vaskor::PrinterProfile{})->Encode(job));
        }
    }
    return 0;
}
