#include "window/form1.h"

namespace zarvel {

Form1::Form1(float targetSpeed, QWidget* parent) : QWidget(parent), targetSpeed_(targetSpeed) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zarvel"));
    resize(822, 868);
}

}  // namespace zarvel
