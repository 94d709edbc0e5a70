// SPDX-License-Identifier: MIT
#include "tools/service/RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace vaskor::service {

namespace {

// Buckets full again are dropped, so keys nobody uses any more cost nothing.
constexpr std::size_t kBucketsBeforeSweep = 4096;

} // namespace

// Keeps a bucket of tokens per key under one mutex: Take refills the key's bucket for the time
// passed, up to perMinute, then spends one token or tells how long until one is there. perMinute
// must be above zero, as the wait is divided by its rate.
int RateLimiter::Take(const std::string& key, int perMinute, Clock::time_point now) {
    const double perSecond = perMinute / 60.0;
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kBucketsBeforeSweep) {
        std::erase_if(buckets_, [&](const auto& entry) {
            const double elapsed =
                std::chrono::duration<double>(now - entry.second.updated).count();
            return entry.second.tokens + elapsed * perSecond >= perMinute;
        });
    }
    auto [found, made] = buckets_.try_emplace(key, Bucket{double(perMinute), now});
    Bucket& bucket = found->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    // A caller's now is read before the lock is taken, so it may precede updated; that counts as
    // no time passed.
    bucket.tokens = std::min<double>(perMinute, bucket.tokens + std::max(0.0, elapsed) * perSecond);
    bucket.updated = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    // At 30 a minute, 0.2 tokens left need 0.8 / 0.5 = 1.6 seconds, so 2.
    return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond)));
}

} // namespace vaskor::service
