// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The options: --help and --version end at once, Qt's own window options pass
// through to QApplication, anything else is refused with status 2 on one line.
#include <QCoreApplication>
#include <QTest>

#include "app/command_line.h"
#include "app/startup.h"

using namespace zarvel;

namespace {

// The rows below quote these texts: name and version make the expected "zarvel2 1.00\n", and
// --help must show the "до 11200 м/с" of the third. Change one here and its rows change too.
const ProgramNames Zarvel2{QStringLiteral("zarvel2"), QStringLiteral("1.00"),
                           QStringLiteral("Zarvel: считает выбросы газа до 11200 м/с.")};

// Stands in for an empty exitStatus, so that one int column holds both outcomes; it must differ
// from 0 and 2, the statuses the rows expect.
constexpr int Runs = -1;  // no exit status: the window opens

}  // namespace

// Both tests run over data rows and read the verdict that ReadCommandLine returns: an optional
// exit status and the two texts. No process is started and no stream captured.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // Comes before every row, since the refusals are expected in Russian; should it fail, QtTest
    // runs none of them.
    void initTestCase() { QVERIFY(InstallQtTranslation(*QCoreApplication::instance())); }

    // An empty list of phrases is a check of its own: reads() then requires that text to be empty.
    // Phrases are looked for one by one, so their order is not checked.
    void reads_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("output");  // phrases on standard output
        QTest::addColumn<QStringList>("error");   // phrases on standard error
        QTest::newRow("nothing") << QStringList{} << Runs << QStringList{} << QStringList{};
        QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringList{"zarvel2 1.00\n"} << QStringList{};
        QTest::newRow("-v") << QStringList{"-v"} << 0 << QStringList{"zarvel2 1.00\n"} << QStringList{};
        QTest::newRow("--help") << QStringList{"--help"} << 0
                                << QStringList{"Использование:", "--version", "--help", "Показать версию",
                                               "до 11200 м/с"}
                                << QStringList{};
        QTest::newRow("-h") << QStringList{"-h"} << 0 << QStringList{"Использование:"} << QStringList{};
        // Qt's own options are QApplication's to read.
        QTest::newRow("-platform offscreen")
            << QStringList{"-platform", "offscreen"} << Runs << QStringList{} << QStringList{};
        QTest::newRow("-style=fusion") << QStringList{"-style=fusion"} << Runs << QStringList{} << QStringList{};
        // The value stands as an argument of its own and must not be refused as a stray one, as
        // "data.csv" is below.
        QTest::newRow("session restart") << QStringList{"-session", "1a2b3c_4"} << Runs << QStringList{}
                                         << QStringList{};
        // Qt takes its options with one dash or two, so this spelling has to pass as well.
        QTest::newRow("--reverse") << QStringList{"--reverse"} << Runs << QStringList{} << QStringList{};
        // Refused: the option named, and where to read more.
        QTest::newRow("unknown option") << QStringList{"--speed=7900"} << 2 << QStringList{}
                                        << QStringList{"zarvel2: ", "Неизвестный параметр", "speed", "--help"};
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << 2 << QStringList{} << QStringList{"Неизвестный параметр", "x"};
        QTest::newRow("a file") << QStringList{"data.csv"} << 2 << QStringList{}
                                << QStringList{"лишний аргумент «data.csv»", "--help"};
        // After "--" nothing is an option any more, so --version counts as a stray argument and
        // prints no version.
        QTest::newRow("after --") << QStringList{"--", "--version"} << 2 << QStringList{}
                                  << QStringList{"лишний аргумент «--version»"};
        // The refusal wins over --version: status 2, and nothing on standard output.
        QTest::newRow("--version and a file")
            << QStringList{"--version", "x"} << 2 << QStringList{} << QStringList{"лишний аргумент «x»"};
        QTest::newRow("a value for --version")
            << QStringList{"--version=2"} << 2 << QStringList{} << QStringList{"zarvel2: "};
        QTest::newRow("-platform with no value")
            << QStringList{"-platform"} << 2 << QStringList{} << QStringList{"zarvel2: ", "platform"};
    }

    void reads() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QStringList, output);
        QFETCH(QStringList, error);
        // The first element takes the place of argv[0], so a row lists only what follows the
        // program's name.
        const CommandLineVerdict verdict = ReadCommandLine(QStringList{"/usr/bin/zarvel2"} + arguments, Zarvel2);
        QCOMPARE(verdict.exitStatus.value_or(Runs), status);
        for (const QString& phrase : output) {
            QVERIFY2(verdict.output.contains(phrase), qPrintable(phrase + QStringLiteral(" not in ") + verdict.output));
        }
        for (const QString& phrase : error) {
            QVERIFY2(verdict.error.contains(phrase), qPrintable(phrase + QStringLiteral(" not in ") + verdict.error));
        }
        if (output.isEmpty()) {
            QCOMPARE(verdict.output, QString());
        }
        if (error.isEmpty()) {
            QCOMPARE(verdict.error, QString());
        } else {
            // One line, in Russian: no English word of Qt's left untranslated.
            QCOMPARE(verdict.error.count(QLatin1Char('\n')), 1);
            // With the count of one above, this puts the only line break at the very end.
            QVERIFY(verdict.error.endsWith(QLatin1Char('\n')));
            QVERIFY2(!verdict.error.contains(QStringLiteral("Unknown")) &&
                         !verdict.error.contains(QStringLiteral("Missing")) &&
                         !verdict.error.contains(QStringLiteral("Unexpected")),
                     qPrintable(verdict.error));
        }
        // Qt's window options stay out of the usage text.
        QVERIFY(!verdict.output.contains(QStringLiteral("platform")));
    }

    // A refused argument is echoed as zarvel-calc echoes it: on one line that
    // reads in the order it is written, a long one cut to its start.
    void quotesRefusedArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shown");
        // ESC and BEL each turn into a space while the printable rest stays; the option is named
        // without its dash.
        QTest::newRow("terminal title in an option")
            << QStringList{QStringLiteral("-x\x1B]0;TITLE\x07")} << QStringLiteral("«x ]0;TITLE »");
        QTest::newRow("second line in an argument")
            << QStringList{QStringLiteral("x\nzarvel2: подделка")} << QStringLiteral("«x zarvel2: подделка»");
        QTest::newRow("right-to-left override in an argument")
            << QStringList{QStringLiteral("a\u202Eb.csv")} << QStringLiteral("«a b.csv»");
        QTest::newRow("isolate in an option") << QStringList{QStringLiteral("--\u2066x")} << QStringLiteral("« x»");
        QTest::newRow("line separator in an argument")
            << QStringList{QStringLiteral("a\u2028b")} << QStringLiteral("«a b»");
        // Each name ends in the space that replaced its control character, and the two are joined
        // by ", ": "a " and "b " give "a , b ".
        QTest::newRow("two options with controls")
            << QStringList{QStringLiteral("-a\r"), QStringLiteral("-b\x9B")} << QStringLiteral("a , b ");
        // Of 100 digits the first 40 stay, and the ellipsis inside the quotes marks the cut.
        QTest::newRow("a long argument") << QStringList{QString(100, QLatin1Char('7'))}
                                         << QStringLiteral("«%1…»").arg(QString(40, QLatin1Char('7')));
    }

    void quotesRefusedArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        const CommandLineVerdict verdict = ReadCommandLine(QStringList{"/usr/bin/zarvel2"} + arguments, Zarvel2);
        QCOMPARE(verdict.exitStatus.value_or(Runs), 2);
        QVERIFY2(verdict.error.contains(shown), qPrintable(verdict.error));
        // Drops the closing line break, itself below 0x20, which the loop would report. The check
        // above has already ruled out an empty text, which chopped(1) must not get.
        const QString line = verdict.error.chopped(1);
        for (const QChar c : line) {
            const char16_t u = c.unicode();
            // Control characters, direction marks, line and paragraph separators, embeddings,
            // overrides and isolates. The loop goes by UTF-16 units, so a character beyond U+FFFF
            // fails too, as a surrogate.
            const bool unshown = u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x061C || u == 0x200E || u == 0x200F ||
                                 (u >= 0x2028 && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || c.isSurrogate();
            // Names the character by its code, as it could not be seen in the message: "U+202e in
            // …".
            QVERIFY2(!unshown, qPrintable(QStringLiteral("U+%1 in %2").arg(u, 4, 16, QLatin1Char('0')).arg(line)));
        }
    }
};

// Makes a QCoreApplication, the instance initTestCase() needs, and no QApplication, so the test
// runs without a display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
