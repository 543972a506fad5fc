// A process that opens the membership page the way the client does: the client's start-up and
// end wiring of the browser opener (an ending signal, the end through the runtime, the
// leftovers of killed runs once the instance lock is held), the real opener with a stand-in
// browser, and the click on the VIP popup's buy button. Run by membership_page_test.
// The instance lock is the client's, in the window folder of the environment; a start that
// does not get it goes on all the same (the client would end), leaving every page alone.
//
//   membership_page_child OPENER [--no-click]
//
// It prints "ready" once it has clicked (or, with --no-click, started) and ends through the
// runtime when a line "end" comes on its standard input.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/client.h"
#include "cards/seats.h"
#include "economy/portal.h"
#include "host/application.h"
#include "host/qt_runtime.h"
#include "platform/end_removal.h"
#include "platform/instance_lock.h"
#include "platform/posix_socket.h"
#include "platform/url_opener.h"
#include "support/fakes.h"
#include "ui/resources.h"

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const bool click = !(argc > 2 && std::strcmp(argv[2], "--no-click") == 0);

    // As the client's main does.
    platform::removeHeldOnEndSignals();
    host::Application application(argv[0]);
    host::QtRuntime rt;
    rt.beforeEnd = [](int, const std::string&) { platform::removeHeldForEnd(); };
    platform::XdgUrlOpener urls(rt, argv[1]);
    // As the client's start-up does.
    platform::FileInstanceLock lock;
    if (lock.acquire() == platform::InstanceLock::Result::Acquired)
        urls.removeLeftovers(lock);

    fakes::MessageBox msgbox;
    fakes::Screen screen;
    fakes::Random random;
    platform::PosixSocket socket(rt);
    fakes::LobbyLink lobby;
    ui::ResourceStore resources;
    fakes::TextMeasure measure;
    app::Client client{app::Services{.runtime = rt,
                                     .msgbox = msgbox,
                                     .screen = screen,
                                     .random = random,
                                     .socket = socket,
                                     .lobby = lobby,
                                     .instanceLock = lock,
                                     .resources = resources,
                                     .measure = measure,
                                     .urls = urls}};

    if (click) {
        cards::SetSeatAccount(client, 0, "player7");
        client.table.g_Password = "s3cr3t";
        economy::img_buyvip_Click(client);
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::string input;
    rt.watchFd(STDIN_FILENO, false, [&](bool, bool) {
        char buf[64];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n > 0)
            input.append(buf, static_cast<std::size_t>(n));
        if (n == 0 || input.find("end\n") != std::string::npos)
            rt.endProgram(0, "asked to end");
    });
    return application.exec();
}
