/*
 * Checks addresses, hands web addresses to the engine, and turns refused or engine-less
 * navigations into NavigateError calls. With a runtime, those calls are posted to its loop and
 * dropped if the view is gone by then, which the weak pointer to alive_ shows.
 */
#include "ui/web_view.h"

#include <algorithm>
#include <cctype>

namespace ui {

bool WebView::isWebAddress(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        std::string s(scheme);
        if (url.size() <= s.size())
            return false;
        return std::equal(s.begin(), s.end(), url.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        });
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    // No control characters or blanks inside an address.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

void WebView::deliver(std::function<void()> fn) {
    if (!runtime) {
        // Without a runtime the callback runs at once, inside Navigate.
        fn();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    runtime->post([alive, fn = std::move(fn)] {
        if (alive.lock())
            fn();
    });
}

void WebView::Navigate(const std::string& url) {
    // LocationURL takes the requested address even when the navigation is refused.
    LocationURL = url;
    if (!isWebAddress(url)) {
        deliver([this, url] { reportNavigateError(url, kRefusedAddress); });
        return;
    }
    if (!engine) {
        deliver([this, url] { reportNavigateError(url, kNoEngine); });
        return;
    }
    engine->navigate(*this, url);
}

void WebView::reportDocumentComplete(const std::string& url) {
    if (DocumentComplete)
        DocumentComplete(url);
}
void WebView::reportNavigateError(const std::string& url, int statusCode) {
    if (NavigateError)
        NavigateError(url, statusCode);
}
void WebView::reportDownloadComplete() {
    if (DownloadComplete)
        DownloadComplete();
}

}  // namespace ui
