// SPDX-License-Identifier: MIT
#pragma once
// The CF-e-SAT document as the extract needs it: an authorised sale (CFe) or a
// cancellation (CFeCanc), read from the XML file and checked field by field.
// Every text is valid UTF-8 without control characters (infCpl keeps its line breaks).

#include "framework/base/Result.h"
#include "framework/fiscal/formats/FiscalFormat.h"

#include <optional>
#include <string>
#include <vector>

namespace vaskor::sat {

using fiscal::Decimal;

struct Address {
    std::string street, number, complement, district, city, state, postalCode;
};

struct Issuer {
    std::string cnpj, name, tradeName, stateRegistration, cityRegistration; // IE, IM
    Address address;                                                        // state from cUF
};

struct Item {
    int number = 0;
    std::string code, description, unit;
    Decimal quantity, unitPrice, amount; // qCom, vUnCom, vProd
    // Optional amounts are zero when absent.
    Decimal discount, increase;                 // vDesc, vOutro
    Decimal subtotalDiscount, subtotalIncrease; // vRatDesc, vRatAcr: shares of the subtotal's
    Decimal approximateTaxes;                   // vItem12741
    Decimal issqnDeduction, issqnBase;          // vDeducISSQN, vBC
};

struct Payment {
    std::string code; // cMP
    Decimal amount;
};

struct TaxAuthorityNote { // obsFisco
    std::string field, text;
};

struct SatDocument {
    bool cancellation = false;
    std::string key;                // the document's own 44 digits
    std::string cancelledKey;       // CFeCanc: the sale it cancels
    std::string saleDate, saleTime; // CFeCanc: the cancelled sale's dEmi/hEmi
    bool testEnvironment = false;
    std::string satSerial, number, date, time, qrSignature;
    Issuer issuer;
    std::string consumerCpf, consumerCnpj, consumerName;
    std::optional<Address> delivery;
    std::vector<Item> items;
    std::string totalText; // vCFe as written, for the QR Code
    Decimal total, subtotalDiscount, subtotalIncrease;
    std::optional<Decimal> approximateTaxes; // vCFeLei12741
    std::vector<Payment> payments;
    Decimal change;    // vTroco
    std::string notes; // infCpl, lines separated by '\n'
    std::vector<TaxAuthorityNote> taxAuthorityNotes;

    std::string ConsumerDocument() const {
        return consumerCpf.empty() ? consumerCnpj : consumerCpf;
    }
};

constexpr size_t kMaxFileSize = 4 * 1024 * 1024;
constexpr size_t kMaxItems = 500;

// Reads and checks the file. The size is checked before anything is read, DTDs are
// refused. A document that cannot be used is Refused with the reason.
Result<SatDocument> ReadSatDocument(const std::string& path);
// The file's bytes, within the size a CF-e may have, for a caller that looks at them first.
Result<std::string> ReadSatFile(const std::string& path);
// The same checks on a document already in memory (size included).
Result<SatDocument> ParseSatDocument(std::string_view contents);

} // namespace vaskor::sat
