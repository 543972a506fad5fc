// A Client on the Qt loop and the Qt HTTP service; the socket and the other services are the
// test doubles.
#pragma once

#include "host/curl_http.h"
#include "host/qt_runtime.h"
#include "support/test_client.h"

struct QtServices {
    host::QtRuntime rt;
    host::CurlHttpClient http;
};

struct QtClient : QtServices, TestClient {
    QtClient() : TestClient(real(*this)) {}
    using QtServices::http;
    using QtServices::rt;

  private:
    static RealServices real(QtServices& q) { return {.runtime = &q.rt, .http = &q.http}; }
};
