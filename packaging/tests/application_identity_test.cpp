// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What each program tells the desktop about itself must agree with what is
// installed for it: the id of its menu entry (which Wayland compositors use to
// find the entry and icon of a running window) and the version.
#include <QApplication>
#include <QTest>

#include "app/startup.h"

class ApplicationIdentityTest : public QObject {
    Q_OBJECT

private slots:
    void namesTheInstalledEntry_data() {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("desktopId");
        QTest::newRow("escape speed") << QByteArray("zarvel2") << QStringLiteral(ZARVEL_APP_ID_PREFIX ".zarvel2");
        QTest::newRow("orbital speed") << QByteArray("zarvel") << QStringLiteral(ZARVEL_APP_ID_PREFIX ".zarvel");
    }

    void namesTheInstalledEntry() {
        QFETCH(QByteArray, program);
        QFETCH(QString, desktopId);
        auto& app = *qApp;
        zarvel::SetUpApplication(app, program.constData(), ZARVEL_VERSION);
        QCOMPARE(QGuiApplication::desktopFileName(), desktopId);
        QCOMPARE(QCoreApplication::applicationName(), QString::fromLatin1(program));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.00"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Zarvel"));
    }
};

QTEST_MAIN(ApplicationIdentityTest)
#include "application_identity_test.moc"
