// An embedded web page. The page itself comes from a browser engine behind the WebEngine
// interface; without an engine every navigation fails, which callers see as a navigation
// error, exactly as for an unreachable page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime.h"
#include "ui/control.h"

namespace ui {

class WebView;

// The document shown in a web view; its events reach the program through these handlers.
struct WebDocument {
    std::string url;
    // The page's context menu opens only when this answers true (or is not set).
    std::function<bool()> oncontextmenu;
};

class WebEngine {
  public:
    virtual ~WebEngine() = default;
    // Starts loading `url` (an http or https address) into the view; the engine reports
    // progress through the view's report* functions.
    virtual void navigate(WebView& view, const std::string& url) = 0;
    virtual WebDocument* document(WebView& view) = 0;
};

class WebView : public Control {
  public:
    explicit WebView(std::string name = {}) : Control(ControlKind::WebView, std::move(name)) {}

    // The engine behind the page; nullptr: no engine in this build.
    WebEngine* engine = nullptr;
    // Events are delivered from the event loop, never from inside Navigate.
    platform::Runtime* runtime = nullptr;

    std::string LocationURL;

    // Only http and https addresses are loaded; anything else fails as a navigation error.
    void Navigate(const std::string& url);
    WebDocument* Document() { return engine ? engine->document(*this) : nullptr; }
    static bool isWebAddress(const std::string& url);

    std::function<void(const std::string& url)> DocumentComplete;
    std::function<void(const std::string& url, int statusCode)> NavigateError;
    std::function<void()> DownloadComplete;

    void reportDocumentComplete(const std::string& url);
    void reportNavigateError(const std::string& url, int statusCode);
    void reportDownloadComplete();

    // Status of a navigation refused because the address is not a web address or because no
    // engine is built in.
    static constexpr int kRefusedAddress = -1;
    static constexpr int kNoEngine = -2;

  private:
    void deliver(std::function<void()> fn);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ui
