// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#include "app/startup.h"

namespace zarvel {
namespace {

// The options QGuiApplication and QApplication read for themselves, with
// whether each takes a value. A session manager restarts the program with
// -session, and users pass -platform or -style; none of them is ours to refuse.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption QtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"session", true},
    {"display", true},
    {"name", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", true},
    {"visual", true},
    {"ncols", true},
    {"reverse", false},
    {"cmap", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"widgetcount", false},
    {"testability", false},
};

}  // namespace

CommandLineVerdict ReadCommandLine(const QStringList& arguments, const ProgramNames& program) {
    QCommandLineParser parser;
    // Qt's own options are single words after one dash ("-platform xcb").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(program.description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Показать эту справку и выйти."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Показать версию программы и выйти."));
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption& qt : QtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takesValue) {
            option.setValueName(QStringLiteral("value"));
        }
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString refer = QStringLiteral(" Справка: %1 --help").arg(program.name);
    if (!parser.parse(arguments)) {
        return {2, {}, program.name + QStringLiteral(": ") + parser.errorText() + refer + QLatin1Char('\n')};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return {2,
                {},
                program.name +
                    QStringLiteral(": лишний аргумент «%1»: программа не принимает аргументов.")
                        .arg(parser.positionalArguments().first()) +
                    refer + QLatin1Char('\n')};
    }
    if (parser.isSet(help)) {
        return {0, parser.helpText(), {}};
    }
    if (parser.isSet(version)) {
        return {0, program.name + QLatin1Char(' ') + program.version + QLatin1Char('\n'), {}};
    }
    return {};
}

std::optional<int> HandleCommandLine(int& argc, char** argv, const ProgramNames& program) {
    // A plain start has nothing to say: it is read without an application of
    // its own or Qt's translation, which QApplication would only make and
    // load a second time. Qt 6 reads the command line as UTF-8, as here.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (!ReadCommandLine(arguments, program).exitStatus) {
        return std::nullopt;
    }
    const QCoreApplication reader(argc, argv);
    QCoreApplication::setApplicationName(program.name);
    QCoreApplication::setApplicationVersion(program.version);
    // The parser's own words ("Использование", "Неизвестный параметр").
    InstallQtTranslation(*QCoreApplication::instance());
    const CommandLineVerdict verdict = ReadCommandLine(QCoreApplication::arguments(), program);
    if (!verdict.output.isEmpty()) {
        std::fputs(verdict.output.toUtf8().constData(), stdout);
        std::fflush(stdout);
    }
    if (!verdict.error.isEmpty()) {
        std::fputs(verdict.error.toUtf8().constData(), stderr);
    }
    return verdict.exitStatus;
}

}  // namespace zarvel
