// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>

#include "app/first_expose.h"

namespace zarvel {

bool InstallQtTranslation(QCoreApplication& app) {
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
    app.setApplicationName(QString::fromUtf8(programName));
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
}

}  // namespace zarvel
