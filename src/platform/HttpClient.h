#pragma once
// HTTP GET requests on a worker thread, their answers handed back on the game's thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class HttpClient {
public:
    // An answer is outside input: its size and the time it may take are bounded.
    struct Limits {
        size_t maxBodyBytes = 64 * 1024;
        long timeoutMs = 10000;
    };
    struct Response {
        bool ok = false;   // a 2xx answer, read in full within the limits
        long status = 0;   // 0 when no answer came
        std::string body;  // empty unless ok
        std::string error; // why it failed
    };
    using Done = std::function<void(const Response&)>;

    HttpClient();
    explicit HttpClient(Limits limits);
    ~HttpClient();  // abandons the requests in flight
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Only http and https addresses are fetched, redirects included; any other address fails
    // without a request. `done` runs later, from deliverFinished, never inside this call.
    void get(const std::string& url, Done done);
    // Runs the callbacks of the answers that have come in, oldest first. Game thread only.
    void deliverFinished();
    // Forgets every request in flight: none of their callbacks will run.
    void cancelAll();
    // Requests whose callbacks have not run yet.
    size_t pending() const { return callbacks_.size(); }

private:
    struct Worker;
    Limits limits_;
    std::unique_ptr<Worker> worker_;  // started by the first request
    std::map<uint64_t, Done> callbacks_;
    std::vector<std::pair<uint64_t, Response>> refused_;  // answered without a request
    uint64_t nextId_ = 1;
};

// A GET whose body is read as URL-encoded variables; `done` gets false and no variables when
// the request fails, and the reason goes to the debug log.
void getUrlVariables(HttpClient& http, const std::string& url,
                     std::function<void(bool ok, const std::map<std::string, std::string>& vars)> done);

}  // namespace rt
