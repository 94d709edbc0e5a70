#include "SatTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace sat_test {

vaskor::sat::SatDocument LeDocumento(const std::filesystem::path& caminho) {
    const vaskor::sat::Leitura leitura = vaskor::sat::LeDocumentoSat(caminho.string());
    EXPECT_TRUE(leitura.documento) << caminho << ": " << leitura.erro;
    return leitura.documento.value_or(vaskor::sat::SatDocument{});
}

std::filesystem::path Fixture(const std::string& nome) {
    return std::filesystem::path(SAT_TEST_DIR) / "fixtures" / nome;
}

std::filesystem::path Golden(const std::string& nome) {
    return std::filesystem::path(SAT_TEST_DIR) / "golden" / nome;
}

std::filesystem::path PastaAmostras() {
    const std::filesystem::path pasta(SAT_SAMPLES_DIR);
    return std::filesystem::is_directory(pasta) ? pasta : std::filesystem::path{};
}

std::string LeArquivo(const std::filesystem::path& caminho) {
    std::ifstream arquivo(caminho, std::ios::binary);
    if (!arquivo) {
        throw std::runtime_error("nao foi possivel ler " + caminho.string());
    }
    std::ostringstream conteudo;
    conteudo << arquivo.rdbuf();
    return conteudo.str();
}

void GravaArquivo(const std::filesystem::path& caminho, const std::string& conteudo) {
    std::ofstream arquivo(caminho, std::ios::binary | std::ios::trunc);
    arquivo << conteudo;
    if (!arquivo) {
        throw std::runtime_error("nao foi possivel gravar " + caminho.string());
    }
}

std::string Troca(std::string texto, const std::string& de, const std::string& para) {
    const size_t posicao = texto.find(de);
    if (posicao == std::string::npos) {
        ADD_FAILURE() << "texto a trocar ausente: " << de;
        return texto;
    }
    return texto.replace(posicao, de.size(), para);
}

PastaTemporaria::PastaTemporaria() {
    std::string modelo = (std::filesystem::temp_directory_path() / "sat-test-XXXXXX").string();
    if (!::mkdtemp(modelo.data())) {
        throw std::runtime_error("mkdtemp falhou");
    }
    caminho_ = modelo;
}

PastaTemporaria::~PastaTemporaria() {
    std::error_code ignorado;
    std::filesystem::permissions(caminho_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignorado);
    std::filesystem::remove_all(caminho_, ignorado);
}

} // namespace sat_test
