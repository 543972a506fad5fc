// Starts one of the tests' loopback servers written in Python and reads the port it prints
// first. The wait is long: a busy machine starts Python slowly, and a test that gave up on its
// server would say nothing about the code under test.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/waits.h"

namespace testsupport {

// The server's port; 0 when it did not start or printed no port within the outcome wait.
inline int startPythonServer(QProcess& server, const QString& python, const QStringList& args) {
    constexpr int kWaitMs = static_cast<int>(support::kOutcomeWaitMs);
    server.start(python, args);
    if (!server.waitForStarted(kWaitMs))
        return 0;
    QByteArray line;
    while (!line.contains('\n') && server.waitForReadyRead(kWaitMs))
        line += server.readAllStandardOutput();
    return line.trimmed().toInt();
}

}  // namespace testsupport
