// Prints the plain-text view of an extract, the form the golden files keep:
//   sat_extract_text <file.xml> completo|resumido <48|42|32>
// Used by regenerate-goldens.sh; the tests never write golden files themselves.
#include "SatLayout.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "uso: %s arquivo.xml completo|resumido colunas\n", argv[0]);
        return 2;
    }
    using namespace vaskor::sat;
    const Leitura leitura = LeDocumentoSat(argv[1]);
    if (!leitura.documento) {
        std::fprintf(stderr, "%s\n", leitura.erro.c_str());
        return 1;
    }
    const Extrato tipo = std::string(argv[2]) == "resumido" ? Extrato::Resumido : Extrato::Completo;
    std::fputs(VisaoTexto(MontaLayout(*leitura.documento, tipo, std::atoi(argv[3]))).c_str(),
               stdout);
    return 0;
}
