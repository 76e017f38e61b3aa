// The network side of HttpClient in a browser: the page's fetch, bounded as natively.
#include "platform/HttpWorker.h"

#include <emscripten.h>

#include <functional>
#include <map>

#include "JsBridge.h"

namespace rt {

namespace {

struct PageAnswer {
    int status = 0;
    std::string body, error;
};

// Every request in flight of every engine, by the id the page knows it by.
std::map<double, std::function<void(const PageAnswer&)>>& inFlight() {
    // Allocated and never deleted, so an Engine destroyed while the program's statics are torn
    // down can still look itself up here.
    static auto* requests = new std::map<double, std::function<void(const PageAnswer&)>>;
    return *requests;
}

}  // namespace

bool isWebAddress(const std::string& url) { return eh_js_is_web_address(url.c_str()) == 1; }

// A callback in inFlight carries each request's answer from eh_http_done into `finished`, where it
// waits for takeFinished. The callbacks hold a bare `this`, so the destructor has to take this
// engine's entries out of the shared map.
struct HttpClient::Worker::Engine {
    explicit Engine(HttpClient::Limits limits) : limits(limits) {}
    ~Engine() { abandonAll(); }

    void submit(uint64_t id, const std::string& url) {
        // One counter for all engines keeps keys in the shared map distinct, whatever ids the
        // callers pass. A double holds whole numbers exactly up to 2^53 and reaches the script as
        // an ordinary number.
        static double nextPageId = 1;
        double pageId = nextPageId++;
        // Entered before the fetch starts, so an answer finds its callback however soon it comes.
        inFlight()[pageId] = [this, id, pageId](const PageAnswer& a) {
            std::erase(mine, pageId);
            finished.emplace_back(id, response(a));
        };
        mine.push_back(pageId);
        eh_js_fetch(pageId, url.c_str(), double(limits.maxBodyBytes), double(limits.timeoutMs));
    }

    // The first fault wins: the page's own error, then a status outside 200 to 299, then the size.
    // A 404 without a page error gives "the server answered with status 404" and no body; a body
    // of exactly maxBodyBytes still passes.
    HttpClient::Response response(const PageAnswer& a) const {
        HttpClient::Response r;
        r.status = a.status;
        if (!a.error.empty()) r.error = a.error;
        else if (a.status < 200 || a.status > 299) r.error = "the server answered with status " + std::to_string(a.status);
        else if (a.body.size() > limits.maxBodyBytes)
            r.error = "the answer is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
        else r.ok = true, r.body = a.body;
        return r;
    }

    void abandonAll() {
        // Answers that arrived but were not yet taken are dropped too.
        finished.clear();
        // The entry goes before the page is told, so a late eh_http_done for this id finds nothing
        // and cannot change `mine` during the loop.
        for (double pageId : mine)
            if (inFlight().erase(pageId)) eh_js_abandon_fetch(pageId);
        mine.clear();
    }

    HttpClient::Limits limits;
    std::vector<double> mine;
    Finished finished;
};

HttpClient::Worker::Worker(HttpClient::Limits limits) : engine_(std::make_unique<Engine>(limits)) {}
HttpClient::Worker::~Worker() = default;
void HttpClient::Worker::submit(uint64_t id, std::string url) { engine_->submit(id, url); }
void HttpClient::Worker::abandonAll() { engine_->abandonAll(); }
HttpClient::Worker::Finished HttpClient::Worker::takeFinished() { return std::exchange(engine_->finished, {}); }

}  // namespace rt

// The page's answer to eh_js_fetch: status 0 when no answer came; `error` empty on success.
extern "C" EMSCRIPTEN_KEEPALIVE void eh_http_done(double pageId, int status, const char* body, int bodyLength,
                                                  const char* error) {
    auto& requests = rt::inFlight();
    auto it = requests.find(pageId);
    if (it == requests.end()) return;  // abandoned
    // Moved out and erased before the call, so the callback may change the map freely and a second
    // answer with this id is ignored.
    auto deliver = std::move(it->second);
    requests.erase(it);
    // The explicit length keeps zero bytes inside the body; a null error counts as none.
    deliver({status, std::string(body, static_cast<size_t>(bodyLength)), error ? error : ""});
}
