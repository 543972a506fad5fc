// The host's cost of keeping the main window up to date: one sync of the started, shown table
// when nothing changed (the idle client pays this after every batch of events), with short
// texts and with a 1 MB text in one label, and one sync after a single caption change.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/renderer.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/toolkit_runtime.h"
#include "resources/embedded.h"
#include "support/test_client.h"
#include "table/main_window.h"

namespace {

QApplication& app() {
    static QApplication* instance = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "render_bench";
        static char* argv[] = {name, nullptr};
        // Where XDG_RUNTIME_DIR is not set, Qt starts with a throwaway runtime folder of ours.
        const platform::ToolkitRuntimeFolder runtimeFolder;
        return new QApplication(argc, argv);
    }();
    return *instance;
}

// A client started as the lobby starts it, over the fakes and the real pictures, its main
// window shown and drawn once.
struct Table {
    Table() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ravolt-benchXXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        base = pattern;
        std::filesystem::create_directories(base + "/site5");
        const std::string catalogue = platform::toGbk(
            "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<iteminfo>\n"
            "<download res=\"http://127.0.0.1/res/\"/>\n</iteminfo>\n");
        platform::writeFile(base + "/site5/iteminfo.xml", catalogue.data(), catalogue.size());
        tc.lobby.windows = {"Ossberg山庄"};
        resources::registerAll(tc.resources);
        tc.client.table.CommandLine = "a$b$c$1234$北京$0$$0$$$0$$$0$0$5$" + base + "$";
        table::Form_Load(tc.client);
        renderer = std::make_unique<host::Renderer>(tc.client.desktop);
        settle();
    }
    ~Table() {
        renderer.reset();
        std::filesystem::remove_all(base);
    }
    void settle() {
        renderer->sync();
        QApplication::processEvents();
        renderer->sync();
    }

    std::string base;
    TestClient tc;
    std::unique_ptr<host::Renderer> renderer;
};

void BM_MainWindowSyncAtRest(benchmark::State& state) {
    app();
    Table t;
    for (auto _ : state) t.renderer->sync();
}
BENCHMARK(BM_MainWindowSyncAtRest)->Unit(benchmark::kMicrosecond);

void BM_MainWindowSyncAtRestWithLongCaption(benchmark::State& state) {
    app();
    Table t;
    auto& label = t.tc.client.MainForm().Lbchat;
    label.Visible = true;
    label.Caption = std::string(1 << 20, 'x');
    t.settle();
    for (auto _ : state) t.renderer->sync();
}
BENCHMARK(BM_MainWindowSyncAtRestWithLongCaption)->Unit(benchmark::kMicrosecond);

// A caption that changes before each sync: the sync repaints the window (the paint itself
// runs later, in the event loop, and is not counted).
void BM_MainWindowSyncAfterOneCaption(benchmark::State& state) {
    app();
    Table t;
    auto& label = t.tc.client.MainForm().Lbchat;
    label.Visible = true;
    int n = 0;
    for (auto _ : state) {
        label.Caption = std::to_string(++n);
        t.renderer->sync();
    }
}
BENCHMARK(BM_MainWindowSyncAfterOneCaption)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
