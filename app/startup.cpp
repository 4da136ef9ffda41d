// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startup.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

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

QIcon ProgramIcon(const QString& desktopId) {
    QIcon embedded;
    for (const int size : {48, 64, 128, 256}) {
        embedded.addFile(QStringLiteral(":/app/spacecraft-%1.png").arg(size), QSize(size, size));
    }
    return QIcon::fromTheme(desktopId, embedded);
}

void SetUpApplication(QApplication& app, const char* programName, const char* version) {
    app.setApplicationName(QString::fromUtf8(programName));
    app.setApplicationDisplayName(QStringLiteral("Zarvel"));
    app.setApplicationVersion(QString::fromUtf8(version));
    // The id of the installed menu entry (packaging/CMakeLists.txt): Wayland
    // compositors find the entry, and with it the icon, of a window by it.
    const QString desktopId = QStringLiteral("org.zarvel.") + QString::fromUtf8(programName);
    app.setDesktopFileName(desktopId);
    // The title bar, the task bar and Alt+Tab show it (_NET_WM_ICON on X11).
    QApplication::setWindowIcon(ProgramIcon(desktopId));
    InstallQtTranslation(app);
}

}  // namespace zarvel
