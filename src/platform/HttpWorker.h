#pragma once
// The part of HttpClient that reaches the network; each backend gives its own engine.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HttpClient.h"

namespace rt {

struct HttpClient::Worker {
    using Finished = std::vector<std::pair<uint64_t, HttpClient::Response>>;

    explicit Worker(HttpClient::Limits limits);
    ~Worker();
    void submit(uint64_t id, std::string url);
    // Drops every request in flight and every answer not yet taken.
    void abandonAll();
    Finished takeFinished();

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

// True for an http or https address, as the engine's own URL parser reads it.
bool isWebAddress(const std::string& url);

}  // namespace rt
