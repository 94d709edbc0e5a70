// SPDX-License-Identifier: MIT
#pragma once
// The NFC-e (model 65 of the NF-e layout 4.00) as its DANFE needs it: an authorised nfeProc
// (cStat 100 or 150), or a bare NFe issued in off-line contingency and not yet authorised,
// read from the XML file and checked field by field. Texts are valid UTF-8 without control
// characters (infAdFisco and infCpl keep their line breaks); amounts are exact, money always
// with 2 decimals.

#include "framework/base/Result.h"
#include "framework/fiscal/formats/FiscalFormat.h"
#include "framework/fiscal/nfce/DateTime.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaskor::nfce {

using fiscal::Decimal;

struct Address {
    std::string street, number, complement, district, city, state; // xLgr nro xCpl xBairro xMun UF
    std::string postalCode, phone; // CEP and fone, empty when not given
};

// How a party is known to the tax authority.
struct PartyId {
    enum class Kind { None, Cnpj, Cpf, Foreign };
    Kind kind = Kind::None;
    // CNPJ: 14 characters, the first 12 may be capital letters; CPF: 11 digits;
    // idEstrangeiro: as written, possibly empty.
    std::string number;
};

struct Issuer {            // emit
    PartyId id;            // Cnpj or Cpf
    std::string name;      // xNome
    std::string tradeName; // xFant, may be empty
    Address address;       // enderEmit
};

struct Consumer { // dest; kind None and nothing else when there is none
    PartyId id;
    std::string name;               // xNome, may be empty
    std::optional<Address> address; // enderDest
};

struct Delivery {     // entrega
    std::string name; // xNome, may be empty
    Address address;
};

struct Item {                                         // det
    int number = 0;                                   // @nItem
    std::string code, description, unit;              // cProd xProd uCom
    Decimal quantity;                                 // qCom, 0 to 4 decimals as written
    Decimal unitPrice;                                // vUnCom, 0 to 10 decimals as written
    Decimal amount;                                   // vProd
    Decimal discount, freight, insurance, otherCosts; // vDesc vFrete vSeg vOutro, zero when absent
    std::optional<Decimal> approximateTaxes;          // imposto/vTotTrib
    std::string additionalInformation;                // infAdProd, may be empty
};

struct Totals {                                                 // total/ICMSTot
    Decimal products, discount, freight, insurance, otherCosts; // vProd vDesc vFrete vSeg vOutro
    Decimal total;                                              // vNF, the amount to pay
    std::optional<Decimal> approximateTaxes;                    // vTotTrib (Lei 12.741)
};

struct Payment {             // pag/detPag
    std::string code;        // tPag, 2 digits
    std::string description; // xPag, may be empty
    Decimal amount;          // vPag
};

struct Protocol {        // protNFe/infProt
    std::string number;  // nProt, 15 digits
    DateTime receivedAt; // dhRecbto, at the authoriser's offset
    std::string status;  // cStat: 100 or 150
    std::string message; // xMsg, may be empty
};

enum class Environment { Production, Homologation }; // tpAmb 1 and 2

struct NfceDocument {
    std::string key;            // the 44 characters of infNFe/@Id
    std::string number, series; // nNF and serie as written, without padding
    DateTime issuedAt;          // dhEmi, at the issuer's offset
    char emissionType = '1';    // tpEmis: '1' normal, '9' off-line contingency, '4' EPEC
    Environment environment = Environment::Production;
    Issuer issuer;
    Consumer consumer;
    std::optional<Delivery> delivery;
    std::vector<Item> items;
    Totals totals;
    std::vector<Payment> payments;
    std::optional<Decimal> change;    // pag/vTroco
    std::string keyQueryUrl;          // infNFeSupl/urlChave
    std::string qrCode;               // infNFeSupl/qrCode exactly, without CDATA and blanks around
    std::optional<Protocol> protocol; // absent only while pending authorisation
    std::string taxAuthorityNotes;    // infAdic/infAdFisco
    std::string contributorNotes;     // infAdic/infCpl

    // Issued in contingency: marked so on paper even once authorised.
    bool IssuedInContingency() const { return emissionType != '1'; }
    // A bare NFe issued off line, not yet sent to the authoriser.
    bool PendingAuthorisation() const { return !protocol; }
    // The protocol's time as the issuer's clock showed it, for printing beside dhEmi.
    std::optional<DateTime> AuthorisedAtIssuerTime() const;
};

// A real NFC-e stays well under this even with 990 items.
constexpr size_t kMaxFileSize = 2 * 1024 * 1024;
constexpr size_t kMaxItems = 990;
constexpr size_t kMaxPayments = 100;
constexpr std::string_view kNfeNamespace = "http://www.portalfiscal.inf.br/nfe";

// nfeProc and NFe, the document elements this reader takes: a caller that has the file's
// bytes can tell an NFC-e from another document by this before reading it.
bool IsNfceRootName(std::string_view localName);

// Reads and checks the file. The size is checked before anything is read, DTDs are
// refused. A document that cannot be printed is Refused with the reason.
Result<NfceDocument> ReadNfceDocument(const std::string& path);
// The same checks on a document already in memory (size included).
Result<NfceDocument> ParseNfceDocument(std::string_view contents);

} // namespace vaskor::nfce
