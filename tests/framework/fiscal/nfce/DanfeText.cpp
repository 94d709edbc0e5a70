// SPDX-License-Identifier: MIT
// Prints the plain-text view of a DANFE NFC-e, every copy it prints, the form the golden
// files keep:
//   nfce_danfe_text <file.xml> completo|resumido <48|42|32> <dots>
// Used by regenerate-goldens.sh; the tests never write golden files themselves.
#include "framework/fiscal/nfce/DanfeLayout.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s file.xml completo|resumido columns dots\n", argv[0]);
        return 2;
    }
    using namespace vaskor::nfce;
    const vaskor::Result<NfceDocument> document = ReadNfceDocument(argv[1]);
    if (!document) {
        std::fprintf(stderr, "%s\n", document.Reason().c_str());
        return 1;
    }
    const DanfeKind kind =
        std::string(argv[2]) == "resumido" ? DanfeKind::Summary : DanfeKind::Complete;
    const vaskor::PaperGeometry paper(std::atoi(argv[3]), std::atoi(argv[4]));
    for (const DanfeCopy copy : CopiesOf(document.Value(), 2)) {
        const vaskor::Result<vaskor::receipt::Layout> layout =
            BuildDanfeLayout(document.Value(), kind, paper, copy);
        if (!layout) {
            std::fprintf(stderr, "%s\n", layout.Reason().c_str());
            return 1;
        }
        std::fputs(TextView(layout.Value()).c_str(), stdout);
        std::fputs("==== corte ====\n", stdout);
    }
    return 0;
}
