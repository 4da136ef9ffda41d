// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QSettings>
#include <QTimer>
#include <QTranslator>

#include <initializer_list>

#include "app/file_dialog_fit.h"
#include "app/first_expose.h"
#include "text/qt_words.h"

namespace zarvel {
namespace {

// The texts Qt's translation leaves in English (text/qt_words.h); asked
// before Qt's own, being installed after it, and silent on every other text.
class QtWordsTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override {
        (void)disambiguation;
        (void)n;
        if (context == nullptr || sourceText == nullptr) {
            return {};
        }
        const std::string_view russian = QtWordFor(context, sourceText);
        return QString::fromUtf8(russian.data(), static_cast<qsizetype>(russian.size()));
    }

    bool isEmpty() const override { return false; }
};

void InstallQtWords(QCoreApplication& app) {
    const QString name = QStringLiteral("ZarvelQtWords");
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    auto* words = new QtWordsTranslator(&app);
    words->setObjectName(name);
    QCoreApplication::installTranslator(words);
}

}  // namespace

void MoveUnnamedSettings(const QString& organisation) {
    QSettings named;
    if (!named.allKeys().isEmpty()) {
        return;
    }
    QSettings unnamed(organisation, QCoreApplication::applicationName());
    const QStringList keys = unnamed.allKeys();
    if (keys.isEmpty()) {
        return;
    }
    for (const QString& key : keys) {
        named.setValue(key, unnamed.value(key));
    }
    named.sync();
    // Left behind only where the new place could not be written.
    if (named.status() == QSettings::NoError) {
        unnamed.clear();
    }
}

bool InstallQtTranslation(QCoreApplication& app) {
    InstallQtWords(app);
    const QString name = QStringLiteral("ZarvelQtTranslation");
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr) {
        return true;
    }
    auto* translator = new QTranslator(&app);
    translator->setObjectName(name);
    // Qt's folder (Debian: qt6-translations-l10n), or the one windeployqt
    // puts beside the program.
    const QString folders[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_ru"), folder)) {
            QCoreApplication::installTranslator(translator);
            // Ours again, so that they are asked before Qt's.
            if (auto* words = app.findChild<QTranslator*>(QStringLiteral("ZarvelQtWords"),
                                                          Qt::FindDirectChildrenOnly)) {
                QCoreApplication::removeTranslator(words);
                QCoreApplication::installTranslator(words);
            }
            return true;
        }
    }
    delete translator;
    return false;
}

namespace {

// The embedded spacecraft in `sizes` (square, in pixels).
QIcon EmbeddedIconOf(std::initializer_list<int> sizes) {
    QIcon embedded;
    for (const int size : sizes) {
        embedded.addFile(QStringLiteral(":/app/spacecraft-%1.png").arg(size), QSize(size, size));
    }
    return embedded;
}

}  // namespace

QIcon EmbeddedProgramIcon() { return EmbeddedIconOf({48, 64, 128, 256}); }

QIcon ProgramIcon(const QString& desktopId) { return QIcon::fromTheme(desktopId, EmbeddedProgramIcon()); }

void SetUpApplication(QApplication& app, const char* programName, const char* version) {
    // The settings' file: ~/.config/Zarvel/<program>.conf on Linux.
    app.setOrganizationName(QStringLiteral("Zarvel"));
    app.setOrganizationDomain(QStringLiteral("zarvel.org"));
    app.setApplicationName(QString::fromUtf8(programName));
    // Before the names were set the file was under Qt's stand-in name.
    MoveUnnamedSettings(QStringLiteral("Unknown Organization"));
    app.setApplicationDisplayName(QStringLiteral("Zarvel"));
    app.setApplicationVersion(QString::fromUtf8(version));
    // The id of the installed menu entry (packaging/CMakeLists.txt): Wayland
    // compositors find the entry, and with it the icon, of a window by it.
    const QString desktopId = QStringLiteral("org.zarvel.") + QString::fromUtf8(programName);
    app.setDesktopFileName(desktopId);
    // The title bar, the task bar and Alt+Tab show it (_NET_WM_ICON on X11).
    // Qt decodes every picture of an icon when it is made; the 128 and 256
    // pixel ones, nine tenths of the pixels, took some 4 ms, nearly half of
    // what the start added to an empty form. The window appears with the 48
    // and 64 pixel pictures, those the title and task bars draw from, and
    // gets all four once it is on screen. The theme is asked then too: reading its index
    // takes a fifth of the start, and what it holds for the installed program
    // is the picture embedded. Only a theme that draws its own changes it.
    QApplication::setWindowIcon(EmbeddedIconOf({48, 64}));
    OnFirstExpose([desktopId] {
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [desktopId] { QApplication::setWindowIcon(ProgramIcon(desktopId)); });
    });
    InstallQtTranslation(app);
    FitFileDialogColumns(app);
}

}  // namespace zarvel
