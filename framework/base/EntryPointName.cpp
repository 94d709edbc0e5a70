// SPDX-License-Identifier: MIT
#include "framework/base/EntryPointName.h"

namespace vaskor {

namespace {

// Per thread: several threads of the host program may call at once, each through its own
// entry point.
thread_local const char* current = nullptr;

} // namespace

EntryPointScope::EntryPointScope(const char* name) : previous_(current) {
    current = name;
}

EntryPointScope::~EntryPointScope() {
    current = previous_;
}

const char* CurrentEntryPoint() {
    return current;
}

} // namespace vaskor
