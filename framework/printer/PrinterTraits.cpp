// SPDX-License-Identifier: MIT
#include "framework/printer/PrinterTraits.h"

namespace vaskor {

std::optional<CutKind> CutMade(Cutter cutter, CutKind asked) {
    switch (cutter) {
    case Cutter::FullOnly:
        return CutKind::Full;
    case Cutter::PartialOnly:
        return CutKind::Partial;
    case Cutter::None:
        return std::nullopt;
    case Cutter::FullAndPartial:
        break;
    }
    return asked;
}

} // namespace vaskor
