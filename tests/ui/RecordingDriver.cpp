// SPDX-License-Identifier: MIT
#include "tests/ui/RecordingDriver.h"

#include "Vaskor_Declaracoes.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Stands in for the printer driver: an entry point turns its arguments into one line of text, adds
// it to a log and returns a scripted number. Everything sits in one process-wide State, which the
// recording functions script and read while the entry points reach it through record(). A test
// therefore calls reset() first and scripts results afterwards, as a reset also drops the reply
// and the observer. There is no lock, so calls belong on one thread.
struct State {
    std::vector<std::string> calls;
    std::map<std::string, int32_t> results;
    int32_t defaultResult = 1;
    std::string reply;
    std::function<void(const std::string&)> observer;
};

// Built on first use, and handed out by reference so that changes last between calls.
State& state() {
    static State instance;
    return instance;
}

// A null pointer becomes the bare word null, distinct from the quoted text "null". Escape 0x1B
// comes out as \x1B.
std::string quoted(const char* text) {
    if (text == nullptr) {
        return "null";
    }
    std::string out = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        // Where char is signed, a byte such as 0xE7 would be negative and fall into the control
        // range below; as unsigned it passes through unchanged.
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            // Backslash and quote are escaped too, as \x5C and \x22, so a quote inside the text
            // cannot be taken for the closing one.
            out += "\\n";
        } else if (c < 32 || c == '\\' || c == '"') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The two overloads let record() format each argument by its type: texts quoted, numbers in plain
// decimal.
std::string argument(const char* text) {
    return quoted(text);
}
std::string argument(int32_t number) {
    return std::to_string(number);
}

// The fold appends the arguments left to right, with the separator empty before the first and ", "
// from then on: mode 1 gives Vaskor_AcionaGuilhotina(1). Without arguments it expands to nothing
// and leaves empty parentheses.
template <class... Arguments> int32_t record(const char* entryPoint, Arguments... arguments) {
    State& s = state();
    std::string line = std::string(entryPoint) + "(";
    [[maybe_unused]] const char* separator = "";
    ((line += separator + argument(arguments), separator = ", "), ...);
    s.calls.push_back(line + ")");
    // Called after logging and before the result is looked up, so an observer sees the current
    // call in calls() and can still change what it returns.
    if (s.observer) {
        s.observer(entryPoint);
    }
    // find() keeps a scripted 0 distinct from no script at all; indexing the map would insert a 0
    // and hide the default.
    const auto scripted = s.results.find(entryPoint);
    return scripted == s.results.end() ? s.defaultResult : scripted->second;
}

} // namespace

namespace recording {

void reset() {
    state() = State{};
}
void setDefaultResult(int32_t result) {
    state().defaultResult = result;
}
void setResult(const std::string& entryPoint, int32_t result) {
    state().results[entryPoint] = result;
}
// The cap is in bytes and bounds what Vaskor_RetornoImpressora writes: 200 plus the terminator,
// 201 at most.
void setReply(const std::string& reply) {
    state().reply = reply.substr(0, 200);
}
// Returns a copy, so a list already taken does not grow with later calls.
std::vector<std::string> calls() {
    return state().calls;
}
void setObserver(std::function<void(const std::string&)> observer) {
    state().observer = std::move(observer);
}

} // namespace recording

// #name makes the logged name and the function's name the same, which is also the key setResult()
// must be given.
#define RECORDED_TEXT(name)                                                                        \
    int32_t name(const char* text) {                                                               \
        return record(#name, text);                                                                \
    }
#define RECORDED_NONE(name)                                                                        \
    int32_t name(void) {                                                                           \
        return record(#name);                                                                      \
    }

extern "C" {

RECORDED_TEXT(Vaskor_EnviaBuffer)
RECORDED_TEXT(Vaskor_ImprimeNegrito)
RECORDED_TEXT(Vaskor_ImprimeExpandido)
RECORDED_TEXT(Vaskor_ImprimeCodigoBarrasCODABAR)
RECORDED_TEXT(Vaskor_ImprimeCodigoBarrasCODE128)
RECORDED_TEXT(Vaskor_ImprimeCodigoBarrasCODE39)
RECORDED_TEXT(Vaskor_ImprimeCodigoBarrasCODE93)
RECORDED_TEXT(Vaskor_ImprimeCodigoBarrasEAN13)
RECORDED_TEXT(Vaskor_ImprimeCodigoBarrasEAN8)
RECORDED_TEXT(Vaskor_ImprimeCodigoBarrasITF)
RECORDED_TEXT(Vaskor_ImprimeCodigoBarrasUPCA)
RECORDED_TEXT(Vaskor_ImprimeCodigoBarrasUPCE)
RECORDED_TEXT(Vaskor_ImprimeCupomSATCompleto)
RECORDED_TEXT(Vaskor_ImprimeCupomSATResumido)
RECORDED_TEXT(Vaskor_ImprimeDanfeNFCeCompleto)
RECORDED_TEXT(Vaskor_ImprimeDanfeNFCeResumido)
RECORDED_TEXT(Vaskor_ImprimeReceiptLine)
RECORDED_NONE(Vaskor_AcionaGuilhotinaParcial)
RECORDED_NONE(Vaskor_AcionaGaveta)
RECORDED_NONE(Vaskor_VerificaOnLine)
RECORDED_NONE(Vaskor_VerificaFimPapel)
RECORDED_NONE(Vaskor_VerificaPoucoPapel)
RECORDED_NONE(Vaskor_VerificaEstadoGaveta)

int32_t Vaskor_EnviaBufferTam(const char* dados, int32_t tamanho) {
    // Copying exactly tamanho bytes supplies the terminator that dados may lack, so tamanho must
    // not be negative or exceed the data. Quoting stops at a zero byte, though the full length is
    // still logged. The temporary string lives until record() returns.
    return record("Vaskor_EnviaBufferTam",
                  std::string(dados, static_cast<std::size_t>(tamanho)).c_str(), tamanho);
}

int32_t Vaskor_EnviaBufferFormatado(const char* texto, int32_t tabela, int32_t reservado,
                                    int32_t sublinhado, int32_t expandido, int32_t negrito) {
    return record("Vaskor_EnviaBufferFormatado", texto, tabela, reservado, sublinhado, expandido,
                  negrito);
}

int32_t Vaskor_AcionaGuilhotina(int32_t modo) {
    return record("Vaskor_AcionaGuilhotina", modo);
}

int32_t Vaskor_ConfiguraCodigoBarras(int32_t altura, int32_t largura, int32_t posicaoHri,
                                     int32_t fonteHri, int32_t reservado) {
    return record("Vaskor_ConfiguraCodigoBarras", altura, largura, posicaoHri, fonteHri, reservado);
}

int32_t Vaskor_ImprimeCodigoBarrasQRCODE(int32_t correcaoErro, int32_t tamanhoModulo,
                                         const char* dados) {
    return record("Vaskor_ImprimeCodigoBarrasQRCODE", correcaoErro, tamanhoModulo, dados);
}

// Records the buffer as the program hands it over, then writes the scripted reply into it.
int32_t Vaskor_RetornoImpressora(char* buffer) {
    // Logged before the write, so the buffer must already hold terminated text or be null.
    const int32_t result = record("Vaskor_RetornoImpressora", static_cast<const char*>(buffer));
    if (buffer != nullptr) {
        const std::string& reply = state().reply;
        // The extra byte is the terminator; an empty reply still writes that one, and the caller's
        // buffer must have room for it all.
        std::memcpy(buffer, reply.c_str(), reply.size() + 1);
    }
    return result;
}

} // extern "C"
