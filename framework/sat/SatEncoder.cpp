/*
 * Turns the elements of a Layout into one string of ESC/POS bytes for a whole receipt.
 * CodificaEscPos visits the elements in order with a single Codificador, whose call operators
 * choose the encoding by element type and append to a shared buffer. The encoder opens with the
 * printer reset, remembers the modes it has set, and Termina closes the receipt with the feed and
 * cut.
 */
#include "SatEncoder.h"

#include "CodeTables.h"
#include "EscPos.h"

#include <optional>

namespace vaskor::sat {

namespace {

constexpr CodeTable tabelaDoExtrato = CodeTable::PC850; // holds every Portuguese letter
constexpr uint8_t code128 = 73;

int CorrecaoQr(char nivel) {
    switch (nivel) {
    case 'L':
        return 48;
    case 'Q':
        return 50;
    case 'H':
        return 51;
    default:
        return 49; // M
    }
}

// Tracks the printer's modes so that each command is sent only when a mode changes.
class Codificador {
  public:
    Codificador() {
        // The reset comes first because it would undo the two settings after it; it also makes the
        // initial values of the mode fields true.
        bytes_ =
            escpos::Initialize() + escpos::CancelKanji() + escpos::SelectCodeTable(tabelaDoExtrato);
    }

    void operator()(const LinhaTexto& linha) {
        // A blank line looks the same in any mode: it changes none.
        if (!linha.texto.empty()) {
            Justifica(linha.alinhamento == Alinhamento::Centro ? escpos::Justification::Center
                                                               : escpos::Justification::Left);
            // The sat:: prefix is needed because the member function Fonte hides the enum inside
            // this class.
            Fonte(linha.fonte == sat::Fonte::B ? escpos::Font::B : escpos::Font::A);
            Negrito(linha.negrito);
        }
        bytes_ += TranscodeToTable(linha.texto, tabelaDoExtrato);
        bytes_ += '\n';
    }

    void operator()(const CodigoBarras& barras) {
        Justifica(escpos::Justification::Center);
        const escpos::BarcodeSetup ajuste{barras.altura, barras.larguraModulo, 0, 0};
        // Only height and module width are compared, as the other two values are the same 0 each
        // time.
        if (!barrasConfiguradas_ || barrasConfiguradas_->height != ajuste.height ||
            barrasConfiguradas_->moduleWidth != ajuste.moduleWidth) {
            bytes_ += escpos::ConfigureBarcode(ajuste);
            barrasConfiguradas_ = ajuste;
        }
        bytes_ += escpos::Barcode(code128, escpos::Code128SetC(barras.digitos));
    }

    void operator()(const CodigoQr& qr) {
        Justifica(escpos::Justification::Center);
        bytes_ += escpos::QrCode(qr.conteudo, qr.tamanhoModulo, CorrecaoQr(qr.nivelCorrecao));
    }

    // Moves the buffer out, so it must be the last call on the encoder.
    std::string Termina() {
        bytes_ += escpos::FeedAndCut(escpos::CutKind::Full);
        return std::move(bytes_);
    }

  private:
    void Justifica(escpos::Justification justificacao) {
        if (justificacao != justificacao_) {
            bytes_ += escpos::Justify(justificacao);
        }
        justificacao_ = justificacao;
    }

    void Fonte(escpos::Font fonte) {
        if (fonte != fonte_) {
            bytes_ += escpos::SelectFont(fonte);
        }
        fonte_ = fonte;
    }

    void Negrito(bool negrito) {
        if (negrito != negrito_) {
            bytes_ += escpos::Bold(negrito);
        }
        negrito_ = negrito;
    }

    std::string bytes_;
    // The state ESC @ leaves behind.
    escpos::Justification justificacao_ = escpos::Justification::Left;
    escpos::Font fonte_ = escpos::Font::A;
    bool negrito_ = false;
    std::optional<escpos::BarcodeSetup> barrasConfiguradas_;
};

} // namespace

std::string CodificaEscPos(const Layout& layout) {
    Codificador codificador;
    for (const Elemento& elemento : layout.elementos) {
        // The encoder is passed as an lvalue, so its modes and bytes carry over from one element
        // to the next.
        std::visit(codificador, elemento);
    }
    return codificador.Termina();
}

} // namespace vaskor::sat
