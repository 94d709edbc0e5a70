// SPDX-License-Identifier: MIT
#pragma once
// The QR Code of an NFC-e against the document it is printed on. The printer prints the
// issuer's text as it is and never builds it, but a QR Code that sends the consumer to
// another note, or to an address outside the state's tax authority, makes a wrong fiscal
// document.

#include <optional>
#include <string>
#include <string_view>

namespace vaskor::nfce {

// What is wrong with the QR Code of the NFC-e of this access key (one of sound shape, whose
// state is known): its address must be http or https on a host of the state's own domain
// (SP's end in sp.gov.br, as every state's tax authority's do), with no name before an '@'
// that could stand for another host; and the key it names (the first field of p=, or
// chNFe= in version 1) must be this one. Nothing when it holds.
std::optional<std::string> QrCodeMismatch(std::string_view qrCode, std::string_view key);

} // namespace vaskor::nfce
