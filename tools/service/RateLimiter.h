// SPDX-License-Identifier: MIT
#pragma once
// So many requests a minute for each key (a token, a printer's drawer, an origin's
// pairings): a bucket that holds a minute's worth and refills evenly.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace vaskor::service {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    // 0 when the request may go (and it counts), else the seconds to wait.
    int Take(const std::string& key, int perMinute, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };

    std::mutex mutex_;
    std::map<std::string, Bucket> buckets_;
};

} // namespace vaskor::service
