/*
 * Lets a test store replies from its own thread while an accept thread gives each connection a
 * worker, which reads one request, looks up its path, writes one response and closes. The reply
 * map, the recorded paths and the stopping flag are shared between these threads under one mutex.
 * A reply is copied when the request is looked up, so it must be set before the client asks.
 * Destruction raises the flag, wakes the held-back workers and closes the listener, then joins the
 * accept thread and after it the workers.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: answers each path as the test sets, one thread per
// connection, and records the paths asked for.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpTestServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string location;  // sent as the Location header when set
        bool hang = false;     // read the request, then answer nothing until the server stops

        static Reply with(int status, std::string body) { return {status, std::move(body), "", false}; }
        static Reply redirect(std::string location) { return {302, "", std::move(location), false}; }
        static Reply silence() { return {0, "", "", true}; }
    };

    HttpTestServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below for base().
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~HttpTestServer() {
        {
            // Set under the mutex so that a worker between testing the flag and going to sleep
            // cannot miss the wake-up.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        // No lock is needed: the accept thread, which alone adds to this list, has ended.
        for (auto& t : connections_) t.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void answer(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    std::vector<std::string> requested() const {
        std::lock_guard lock(mutex_);
        return requested_;
    }

private:
    void acceptLoop() {
        for (;;) {
            int connection = ::accept(listener_, nullptr, nullptr);
            // Shutting down the listener in the destructor makes accept fail, and that ends the
            // loop.
            if (connection < 0) return;
            std::lock_guard lock(mutex_);
            if (stopping_) {
                ::close(connection);
                return;
            }
            connections_.emplace_back([this, connection] { serve(connection); });
        }
    }

    void serve(int connection) {
        std::string request;
        char buffer[2048];
        // The blank line that ends the headers may be split over two reads, so the search runs
        // over all the text gathered so far.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // For "GET /ok HTTP/1.1" the first space is at 3, so `start` is 4; the next is at 7, which
        // gives the 3 characters "/ok".
        size_t start = request.find(' ') + 1;
        std::string path = request.substr(start, request.find(' ', start) - start);
        Reply reply{404, "", "", false};
        {
            std::unique_lock lock(mutex_);
            requested_.push_back(path);
            if (auto it = replies_.find(path); it != replies_.end()) reply = it->second;
            // Waiting releases the mutex, so other connections are still served while this one
            // hangs.
            if (reply.hang) released_.wait(lock, [this] { return stopping_; });
        }
        if (!reply.hang) {
            std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: text/plain\r\n";
            if (!reply.location.empty()) response += "Location: " + reply.location + "\r\n";
            response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                        reply.body;
            // One send may take just part of the response. A client that has hung up gives an
            // error here, not a signal that ends the process.
            for (size_t sent = 0; sent < response.size();) {
                ssize_t n = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
        }
        ::close(connection);
    }

    int listener_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requested_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};
