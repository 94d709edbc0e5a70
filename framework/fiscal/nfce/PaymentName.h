// SPDX-License-Identifier: MIT
#pragma once
// The names of the NF-e's payment forms (pag/detPag/tPag), as the DANFE prints them.

#include <string>
#include <string_view>

namespace vaskor::nfce {

// The name of a tPag code as IT 2024.002 gives it; "Outros" for a code it does not know.
std::string PaymentName(std::string_view code);

} // namespace vaskor::nfce
