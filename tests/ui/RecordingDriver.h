// SPDX-License-Identifier: MIT
#pragma once
// Control of the recording stand-in for the driver library that the window's tests link
// in place of the real one: every entry point records its call and returns a scripted result.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#define RECORDING_API __attribute__((visibility("default")))

namespace recording {

// Forgets the calls and every scripted result; entry points then return 1.
RECORDING_API void reset();

// What every entry point without a result of its own returns from now on (1 after reset).
RECORDING_API void setDefaultResult(int32_t result);

// What an entry point returns from now on.
RECORDING_API void setResult(const std::string& entryPoint, int32_t result);

// The text Vaskor_RetornoImpressora writes (at most 200 characters are kept).
RECORDING_API void setReply(const std::string& reply);

// Every call so far, one line each, as Name(arguments): texts quoted with CR, LF and other
// control bytes written as \r, \n and \xNN.
RECORDING_API std::vector<std::string> calls();

// Runs at the start of every call with the entry point's name, before it returns.
RECORDING_API void setObserver(std::function<void(const std::string&)> observer);

} // namespace recording
