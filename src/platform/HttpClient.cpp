/*
 * Pairs each request's id with its callback and answers from deliverFinished. Web addresses go to
 * the worker; others wait in refused_ and take the same way back. An answer whose id was cancelled
 * finds no callback and is dropped.
 */
#include "HttpClient.h"

#include <utility>
#include <vector>

#include "HttpWorker.h"
#include "Runtime.h"
#include "Services.h"

namespace rt {

HttpClient::HttpClient() : HttpClient(Limits{}) {}

HttpClient::HttpClient(Limits limits) : limits_(limits) {}

// Defined here, where Worker is complete, as unique_ptr needs to destroy it.
HttpClient::~HttpClient() = default;

void HttpClient::get(const std::string& url, Done done) {
    uint64_t id = nextId_++;
    callbacks_[id] = std::move(done);
    if (!isWebAddress(url)) {
        refused_.emplace_back(id, Response{false, 0, "", "only http and https addresses are fetched"});
        return;
    }
    if (!worker_) worker_ = std::make_unique<Worker>(limits_);
    worker_->submit(id, url);
}

void HttpClient::deliverFinished() {
    // Taken out first, so a callback that calls get() adds to a fresh list for the next delivery.
    std::vector<std::pair<uint64_t, Response>> answers = std::exchange(refused_, {});
    if (worker_)
        for (auto& answer : worker_->takeFinished()) answers.push_back(std::move(answer));
    for (auto& [id, response] : answers) {
        auto it = callbacks_.find(id);
        if (it == callbacks_.end()) continue;
        Done done = std::move(it->second);
        // Erased before the call, so the callback may safely change the map; if it calls
        // cancelAll, the rest of this batch is skipped.
        callbacks_.erase(it);
        if (done) done(response);
    }
}

void HttpClient::cancelAll() {
    callbacks_.clear();
    refused_.clear();
    if (worker_) worker_->abandonAll();
}

void getUrlVariables(HttpClient& http, const std::string& url,
                     std::function<void(bool ok, const std::map<std::string, std::string>& vars)> done) {
    http.get(url, [url, done = std::move(done)](const HttpClient::Response& r) {
        if (!r.ok && Runtime::exists()) Runtime::current().log.line("http: GET " + url + " failed: " + r.error);
        if (!done) return;
        if (r.ok) done(true, decodeUrlVariables(r.body));
        else done(false, {});
    });
}

}  // namespace rt
