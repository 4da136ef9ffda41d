// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstddef>
#include <cstdio>
#include <string>

#include "app/startup.h"
#include "qt_support/qt_text.h"
#include "text/messages.h"
#include "text/program_options_words.h"
#include "text/quoting.h"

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

// An argument as a one-line message shows it: a terminal's escape, a line
// break or a bidirectional override in it must not reach the terminal raw.
std::string QuotedArgument(const QString& argument) { return Quoted(argument.toStdString()); }

// Qt's words on what the parser refused, with each unknown option it names
// shown as every echo is: cut to its start, controls and reordering
// characters as blanks. The names Qt's words hold in its own marks.
QString ParserError(const QCommandLineParser& parser) {
    QString text = parser.errorText();
    for (const QString& name : parser.unknownOptionNames()) {
        const QString shown = ToQString(Shown(name.toStdString()));
        if (shown != name) {
            text.replace(name, shown);
        }
    }
    return text;
}

// Writes `text` to `stream` whole; false when it did not take it (a full disk, a closed pipe).
bool WriteWhole(const QString& text, std::FILE* stream) {
    const QByteArray bytes = text.toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream) ==
                         static_cast<std::size_t>(bytes.size());
    return std::fflush(stream) == 0 && written;
}

}  // namespace

CommandLineVerdict ReadCommandLine(const QStringList& arguments, const ProgramNames& program) {
    QCommandLineParser parser;
    // Qt's own options are single words after one dash ("-platform xcb").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(program.description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, ToQString(HelpOptionHelp));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, ToQString(VersionOptionHelp));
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

    const QString refer = QLatin1Char(' ') + ToQString(HelpReference(program.name.toStdString()));
    if (!parser.parse(arguments)) {
        return {2, {}, program.name + QStringLiteral(": ") + ParserError(parser) + refer + QLatin1Char('\n')};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return {2,
                {},
                program.name + QStringLiteral(": ") +
                    ToQString(SurplusArgument(QuotedArgument(parser.positionalArguments().first()))) + refer +
                    QLatin1Char('\n')};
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
    if (!verdict.output.isEmpty() && !WriteWhole(verdict.output, stdout)) {
        // A full disk or a closed pipe: the help or version was not shown.
        WriteWhole(program.name + QStringLiteral(": ") + ToQString(TextNotWritten) + QLatin1Char('\n'), stderr);
        return 1;
    }
    if (!verdict.error.isEmpty()) {
        WriteWhole(verdict.error, stderr);
    }
    return verdict.exitStatus;
}

}  // namespace zarvel
