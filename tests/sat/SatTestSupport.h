#pragma once
// Files for the SAT tests: the fixtures beside this file, the shared real samples, and
// a private temporary folder per test.

#include "SatDocument.h"

#include <filesystem>
#include <string>

namespace sat_test {

std::filesystem::path Fixture(const std::string& nome);
std::filesystem::path Golden(const std::string& nome);
// The shared real samples, or an empty path when that folder is absent.
std::filesystem::path PastaAmostras();

// The document read from a file, failing the test when it is refused.
vaskor::sat::SatDocument LeDocumento(const std::filesystem::path& caminho);

std::string LeArquivo(const std::filesystem::path& caminho);
void GravaArquivo(const std::filesystem::path& caminho, const std::string& conteudo);

// Replaces the first occurrence, failing the test when it is not there.
std::string Troca(std::string texto, const std::string& de, const std::string& para);

class PastaTemporaria {
  public:
    PastaTemporaria();
    ~PastaTemporaria();
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;
    const std::filesystem::path& Caminho() const { return caminho_; }
    std::filesystem::path operator/(const std::string& nome) const { return caminho_ / nome; }

  private:
    std::filesystem::path caminho_;
};

} // namespace sat_test
