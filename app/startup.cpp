// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QSettings>
#include <QTimer>
#include <QTranslator>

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

QIcon EmbeddedProgramIcon() {
    QIcon embedded;
    for (const int size : {48, 64, 128, 256}) {
        embedded.addFile(QStringLiteral(":/app/spacecraft-%1.png").arg(size), QSize(size, size));
    }
    return embedded;
}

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
    // The theme is asked once the window is on screen: reading its index
    // takes a fifth of the start, and what it holds for the installed program
    // is the picture embedded. Only a theme that draws its own changes it.
    const QIcon embedded = EmbeddedProgramIcon();
    QApplication::setWindowIcon(embedded);
    OnFirstExpose([desktopId, embedded] {
        QTimer::singleShot(0, QCoreApplication::instance(), [desktopId, embedded] {
            const QIcon themed = QIcon::fromTheme(desktopId, embedded);
            if (themed.cacheKey() != embedded.cacheKey()) {
                QApplication::setWindowIcon(themed);
            }
        });
    });
    InstallQtTranslation(app);
    FitFileDialogColumns(app);
}

}  // namespace zarvel
