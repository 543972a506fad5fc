// HTTP GET on libcurl, driven by and delivered on the Qt event loop (the program's runtime).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/services.h"

namespace host {

// libcurl reads each response; its sockets and timers are watched from the Qt loop, so no
// thread of ours runs and every outcome arrives from the loop. Bounds on top of it, whatever
// the server sends: the body is counted as it arrives against the cap (an announced length
// over the cap fails at once), the header blocks have a size limit and the interim answers
// ("100 Continue" and the like) a count limit, the headers have a deadline of their own and
// the whole request, redirects included, its time limit. A proxy's answer to CONNECT is not
// the response: the headers' deadline runs until the server's own headers. No call into
// libcurl holds the loop for long: libcurl reads an answer a bounded amount at a time, except a
// proxy's answer to CONNECT, which it reads byte by byte while bytes keep coming; a transfer
// read that way ends once one call has spent kByteLoopBudget of the thread's CPU time on it.
// Nothing else a call spends (a TLS set-up, a big or compressed answer) ends a transfer, on a
// slow or busy machine either. Giving up on a host that is still being resolved does not wait
// for the resolver. Redirects are followed by us, only to http and https addresses, never from
// https to http, at most 5. Connections are kept and reused; a request that failed on a
// reused connection before any answer came is asked once more on a new connection. The
// system's proxy settings (http_proxy, https_proxy, no_proxy), compression and HTTP/2 over
// TLS are libcurl's. Nothing is cached and no cookies are kept.
class CurlHttpClient : public platform::HttpClient {
  public:
    // The CPU time one call into libcurl may spend reading an answer byte by byte before the
    // transfer ends with "the answer went on without a pause for too long".
    static constexpr std::chrono::milliseconds kByteLoopBudget{100};

    // libcurl is set up (curl_global_init, the transfers' shared state) with the first request.
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // No request starts when libcurl cannot be set up or refuses one of the request's options;
    // the first such refusal says why on standard error.
    Request get(const std::string& url, const platform::HttpLimits& limits, Done done) override;
    void cancel(Request request) override;

    // Requests started and not yet finished or cancelled.
    std::size_t pending() const;

    // The certificates (a PEM file) https servers are checked against instead of the system's
    // (a test's own authority); for the requests started after it.
    void setCaFile(std::string path);

  private:
    struct Engine;
    void tell(const std::string& why);

    std::unique_ptr<Engine> engine_;  // made by the first request
    std::string caFile_;
    bool told_ = false;
};

}  // namespace host
