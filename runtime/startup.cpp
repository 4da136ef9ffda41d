/*
 * Gives the Qt application object its name, display name and version, reading the passed texts as
 * UTF-8.
 */
#include "runtime/startup.h"

#include <QApplication>

namespace zarvel {

void SetUpApplication(QApplication& app, const char* programName, const char* version) {
    app.setApplicationName(QString::fromUtf8(programName));
    app.setApplicationDisplayName(QStringLiteral("Zarvel"));
    app.setApplicationVersion(QString::fromUtf8(version));
}

}  // namespace zarvel
