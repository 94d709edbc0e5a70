// SPDX-License-Identifier: MIT
#include "PrinterStatus.h"

#include <array>

namespace vaskor {

namespace {

// Ties each status query to its request number, answer bits and two texts in one table, so asking
// and reading stay in step.
struct QueryInfo {
    char function;        // n of DLE EOT n
    uint8_t mask;         // bits that mean the second state when any is set
    const char* texts[2]; // states 1 and 2
};

constexpr uint8_t kDrawerBit = 0x04;

const QueryInfo& infoOf(StatusQuery query) {
    // Rows must keep the order of StatusQuery, whose value is the index.
    static constexpr std::array<QueryInfo, 4> kQueries = {{
        {1, 0x08, {"Impressora on line", "Impressora off line"}},
        {4, 0x60, {"Papel presente", "Fim de papel"}},
        {4, 0x0C, {"Papel OK", "Pouco papel"}},
        {1, kDrawerBit, {"Gaveta fechada", "Gaveta aberta"}},
    }};
    return kQueries[static_cast<std::size_t>(query)];
}

} // namespace

std::string StatusRequest(StatusQuery query) {
    return {0x10, 0x04, infoOf(query).function};
}

bool IsStatusByte(uint8_t byte) {
    // The mask keeps bits 7, 4, 1 and 0: 0x72 & 0x93 = 0x12 passes, 0x00 fails.
    return (byte & 0x93) == 0x12;
}

int32_t StatusFromByte(StatusQuery query, uint8_t byte, bool drawerInverted) {
    // One bit of the mask is enough: for PaperEnd, 0x32 & 0x60 = 0x20 gives state 2.
    bool second = (byte & infoOf(query).mask) != 0;
    if (query == StatusQuery::Drawer && drawerInverted) {
        second = !second;
    }
    return second ? 2 : 1;
}

std::string StatusText(StatusQuery query, int32_t status) {
    return infoOf(query).texts[status == 2 ? 1 : 0];
}

} // namespace vaskor
