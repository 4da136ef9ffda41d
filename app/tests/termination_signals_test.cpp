// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program, started as a session starts it, ends on a logout's or kill's
// signal as it does on Ctrl+Q: by its own shutdown, with status 0, rather
// than dying with its work and temporary files where they stand.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <csignal>

#include <sys/types.h>

namespace {

QString program;

// Whether process `pid` has a handler for `signal`: its SigCgt mask in
// /proc says so. Sent before the handler is set, the signal would end the
// program with its default action, whatever the program does later.
bool Catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const auto mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

}  // namespace

class TerminationSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void endsCleanlyOnSignal_data();
    void endsCleanlyOnSignal();
};

void TerminationSignalsTest::endsCleanlyOnSignal_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TerminationSignalsTest::endsCleanlyOnSignal() {
    QFETCH(int, signal);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Started by a shell in the background or under nohup, this test would
    // hand the signal on ignored, and the program rightly leaves an ignored
    // signal so: the program gets it with its default action, as from a session.
    process.setChildProcessModifier([signal] { ::signal(signal, SIG_DFL); });
    process.start(program, {});
    QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));
    // A loaded machine may take its time to start Qt.
    const QDeadlineTimer deadline(60000);
    while (!Catches(process.processId(), signal) && !deadline.hasExpired() && process.state() == QProcess::Running) {
        QThread::msleep(20);
    }
    QVERIFY2(Catches(process.processId(), signal), "the program does not catch the signal");
    QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // The program under test comes first; Qt Test's own options follow it.
    QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        qCritical("usage: termination_signals_test PROGRAM [Qt Test options]");
        return 2;
    }
    program = arguments.takeAt(1);
    TerminationSignalsTest test;
    return QTest::qExec(&test, arguments);
}

#include "termination_signals_test.moc"
