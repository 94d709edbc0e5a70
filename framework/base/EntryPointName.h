// SPDX-License-Identifier: MIT
#pragma once
// The C entry point the current call came through, for ports that keep a name with what
// they send: a CUPS queue lists each job under it, so an administrator sees which call
// printed what.

namespace vaskor {

// Names the calls this thread makes while it lives.
class EntryPointScope {
  public:
    explicit EntryPointScope(const char* name);
    ~EntryPointScope();

    EntryPointScope(const EntryPointScope&) = delete;
    EntryPointScope& operator=(const EntryPointScope&) = delete;

  private:
    const char* previous_;
};

// "Vaskor_AcionaGuilhotina"; nullptr outside an entry point.
const char* CurrentEntryPoint();

} // namespace vaskor
