#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/host/qt_application.h"
#include "support/test_runtime.h"

namespace varnelt::test {

/// The port of "http://127.0.0.1:PORT/...".
inline int portOf(const std::string& address) {
    const auto start = address.find(':', address.find("//")) + 1;
    return std::stoi(address.substr(start, address.find('/', start) - start));
}

/// Sends `request` to 127.0.0.1 as a browser would, on another thread, while this one lets the host and the loop run.
/// Answers what came back; nothing when no answer came within five seconds.
inline std::string askLoopback(TestRuntime& run, int port, std::string request) {
    auto answer = std::async(std::launch::async, [port, request = std::move(request)] {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const timeval patience{5, 0};
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        std::string received;
        if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            send(socket, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            for (ssize_t got; (got = recv(socket, buffer, sizeof buffer, 0)) > 0;) received.append(buffer, got);
        }
        close(socket);
        return received;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline) {
        processHostEvents(5);
        run.settle();
    }
    processHostEvents(5);
    run.settle();
    return answer.get();
}

inline std::string postTo(int port, const std::string& path, const std::string& body, const std::string& origin = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
           "\r\nContent-Type: text/plain\r\n" + (origin.empty() ? "" : "Origin: " + origin + "\r\n") +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace varnelt::test
