// The network side of HttpClient natively: libcurl, every transfer on a thread of its own.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/HttpWorker.h"

namespace rt {

namespace {

constexpr long kMaxRedirects = 3;
// Upper bound on one sleep of the worker; a wakeup or socket activity ends it sooner.
constexpr int kIdlePollMs = 1000;
constexpr const char* kWebSchemes = "http,https";

// Global setup must not run twice at once, and both isWebAddress and Engine may be the first to
// need curl.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The scheme as curl's own parser reads it, so that what is checked is what would be fetched.
bool isWebAddress(const std::string& url) {
    initialiseCurlOnce();
    CURLU* parsed = curl_url();
    char* scheme = nullptr;
    bool web = false;
    // With no flags set, an address without a scheme fails to parse and so counts as no web
    // address.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK) {
        std::string s(scheme);
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        web = s == "http" || s == "https";
    }
    curl_free(scheme);
    curl_url_cleanup(parsed);
    return web;
}

// Owns the curl handles; every transfer runs on its thread.
struct HttpClient::Worker::Engine {
    using Response = HttpClient::Response;
    using Limits = HttpClient::Limits;
    using Finished = HttpClient::Worker::Finished;

    // The thread starts last because run uses multi_ at once.
    explicit Engine(Limits limits) : limits_(limits) {
        initialiseCurlOnce();
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { run(); });
    }
    // The order matters: the flag is set before the wakeup so that the loop sees it, and the join
    // comes before the cleanup because the thread still removes its transfers from multi_ on the
    // way out.
    ~Engine() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
    }

    // Only queues the request; the worker thread starts it. The wakeup is a curl multi call that
    // another thread may make while the worker is polling.
    void submit(uint64_t id, std::string url) {
        {
            std::lock_guard lock(mutex_);
            submitted_.emplace_back(id, std::move(url));
        }
        curl_multi_wakeup(multi_);
    }
    // Queued requests and untaken answers go at once. Running transfers belong to the worker
    // thread, so the raised generation tells it to drop them on its next pass.
    void abandonAll() {
        {
            std::lock_guard lock(mutex_);
            submitted_.clear();
            finished_.clear();
            ++abandonGeneration_;
        }
        curl_multi_wakeup(multi_);
    }
    // Swaps in an empty list, so an answer is handed out once.
    Finished takeFinished() {
        std::lock_guard lock(mutex_);
        return std::exchange(finished_, {});
    }

private:
    // Held by unique_ptr so that its address stays fixed while the list grows: curl keeps pointers
    // to it and to its error buffer.
    struct Transfer {
        uint64_t id = 0;
        CURL* easy = nullptr;
        std::string body;
        size_t limit = 0;
        bool tooLarge = false;
        char error[CURL_ERROR_SIZE] = {};
    };

    // The size is checked before appending, so the body never passes the limit. With a limit of
    // 1000 and 900 bytes held, a chunk of 200 is refused whole.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        if (t->body.size() + bytes > t->limit) {
            t->tooLarge = true;
            return 0;  // anything but `bytes` ends the transfer
        }
        t->body.append(data, bytes);
        return bytes;
    }

    void start(uint64_t id, const std::string& url, std::vector<std::unique_ptr<Transfer>>& active) {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->limit = limits_.maxBodyBytes;
        t->easy = curl_easy_init();
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kWebSchemes);
        // Redirects are held to the same schemes, so a server cannot send the transfer on to
        // another protocol.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kWebSchemes);
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.timeoutMs);
        // Ends a transfer early when the server announces too large a size; onBody covers answers
        // whose size is not announced.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "escape-house");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Engine::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        // Lets run get from a finished easy handle back to its Transfer.
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_multi_add_handle(multi_, e);
        active.push_back(std::move(t));
    }

    // The size test comes first because a refusal in onBody reaches here as a plain write error.
    // The status is tested last: curl reports a 404 as a successful transfer.
    Response answer(Transfer& t, CURLcode result) const {
        Response r;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes";
        } else if (result != CURLE_OK) {
            // curl may leave the buffer empty, and then the general text for the code is used.
            r.error = t.error[0] ? t.error : curl_easy_strerror(result);
        } else if (r.status < 200 || r.status > 299) {
            r.error = "the server answered with status " + std::to_string(r.status);
        } else {
            r.ok = true;
            r.body = std::move(t.body);
        }
        return r;
    }

    // The answer and the id are taken before drop, which frees the Transfer. The lock is held only
    // for handing over the result.
    void finish(Transfer* t, CURLcode result, std::vector<std::unique_ptr<Transfer>>& active) {
        Response r = answer(*t, result);
        uint64_t id = t->id;
        drop(t, active);
        std::lock_guard lock(mutex_);
        finished_.emplace_back(id, std::move(r));
    }

    // The easy handle must leave multi_ before it is cleaned up. Afterwards t dangles.
    void drop(Transfer* t, std::vector<std::unique_ptr<Transfer>>& active) {
        curl_multi_remove_handle(multi_, t->easy);
        curl_easy_cleanup(t->easy);
        std::erase_if(active, [t](const auto& a) { return a.get() == t; });
    }

    // Each pass takes the shared requests under the lock, then works on curl without it, so
    // callers are not held up by the network.
    void run() {
        std::vector<std::unique_ptr<Transfer>> active;
        uint64_t seenGeneration = 0;
        for (;;) {
            std::vector<std::pair<uint64_t, std::string>> incoming;
            bool abandon = false;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                incoming.swap(submitted_);
                abandon = abandonGeneration_ != seenGeneration;
                seenGeneration = abandonGeneration_;
            }
            // Dropping comes before starting: abandonAll emptied the queue, so whatever is in
            // incoming was submitted after it and must survive.
            if (abandon)
                while (!active.empty()) drop(active.back().get(), active);
            for (auto& [id, url] : incoming) start(id, url, active);

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                finish(t, msg->data.result, active);
            }
            // A wakeup sent before this call still makes it return at once, so a request queued
            // during the pass does not wait out the interval.
            curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
        }
        while (!active.empty()) drop(active.back().get(), active);
    }

    Limits limits_;
    CURLM* multi_ = nullptr;
    // Guards submitted_, finished_, stopping_ and abandonGeneration_. The list of active transfers
    // needs no lock, as it is local to run.
    std::mutex mutex_;
    std::vector<std::pair<uint64_t, std::string>> submitted_;
    Finished finished_;
    bool stopping_ = false;
    uint64_t abandonGeneration_ = 0;
    std::thread thread_;
};


HttpClient::Worker::Worker(HttpClient::Limits limits) : engine_(std::make_unique<Engine>(limits)) {}
// Defaulted here, where Engine is complete, so that unique_ptr can delete it; this waits for the
// thread to end.
HttpClient::Worker::~Worker() = default;
void HttpClient::Worker::submit(uint64_t id, std::string url) { engine_->submit(id, std::move(url)); }
void HttpClient::Worker::abandonAll() { engine_->abandonAll(); }
HttpClient::Worker::Finished HttpClient::Worker::takeFinished() { return engine_->takeFinished(); }

}  // namespace rt
