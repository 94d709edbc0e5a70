// SPDX-License-Identifier: MIT
// Prints the plain-text view of an extract, the form the golden files keep:
//   sat_extract_text <file.xml> completo|resumido <48|42|32> <dots>
// Used by regenerate-goldens.sh; the tests never write golden files themselves.
#include "framework/fiscal/sat/SatLayout.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s file.xml completo|resumido columns dots\n", argv[0]);
        return 2;
    }
    using namespace vaskor::sat;
    using namespace vaskor::receipt;
    const vaskor::Result<SatDocument> document = ReadSatDocument(argv[1]);
    if (!document) {
        std::fprintf(stderr, "%s\n", document.Reason().c_str());
        return 1;
    }
    const ExtractKind kind =
        std::string(argv[2]) == "resumido" ? ExtractKind::Summary : ExtractKind::Complete;
    const vaskor::PaperGeometry paper(std::atoi(argv[3]), std::atoi(argv[4]));
    std::fputs(TextView(BuildLayout(document.Value(), kind, paper)).c_str(), stdout);
    return 0;
}
